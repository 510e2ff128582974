// Rectangles, lines, polygons, ellipses and single pixels. Every shape is drawn with
// whole-pixel geometry and no antialiasing, so that tests can check exact pixels.
#include "platform/gdi/DrawingSession.h"
#include "platform/gdi/PenLine.h"

#include <algorithm>

namespace {

// Needs at least one point, as the first is read without a check. The path is left on the context
// for the caller to fill.
void fillPolygonPath(cairo_t* cr, const POINT* points, int count) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_close_path(cr);
}

RECT boundsOf(const POINT* points, int count) {
    // The added 1 puts the corner's own pixel inside the half-open box. It also keeps each
    // single-point box from being empty, which rectUnion() would ignore: points (2, 5) and (9, 5)
    // give {2, 5, 10, 6}.
    RECT box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (int i = 1; i < count; ++i) {
        box = rectUnion(box, {points[i].x, points[i].y, points[i].x + 1, points[i].y + 1});
    }
    return box;
}

// Points far outside the coordinate range are pulled in before cairo sees them.
std::vector<POINT> pulledIn(const POINT* points, int count) {
    // Works on a copy, so the caller's array is left as it was.
    std::vector<POINT> out(points, points + count);
    for (POINT& p : out) {
        p = {clampCoordinate(p.x), clampCoordinate(p.y)};
    }
    return out;
}

void outline(DrawingSession& session, const GdiObject& pen, const std::vector<POINT>& points,
             bool closed) {
    PenLine line(session, pen);
    for (std::size_t i = 1; i < points.size(); ++i) {
        line.draw(points[i - 1], points[i]);
    }
    // With two points the closing edge runs back over the one segment already drawn.
    if (closed && points.size() > 1) {
        line.draw(points.back(), points.front());
    }
}

} // namespace

// The brush comes from the handle passed in, not from the one selected in the context. An unknown
// brush fails with 0, while a known brush that paints nothing succeeds without drawing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = DeviceContext::find(dc);
    BrushPaint paint = GdiObjectTable::instance().brushPaint(brush);
    if (context == nullptr || rect == nullptr || !paint.known) {
        return 0;
    }
    DrawingSession session(*context);
    if (paint.paints) {
        session.fillRect(*rect, paint.colour);
    }
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = DeviceContext::find(dc);
    BrushPaint paint = GdiObjectTable::instance().brushPaint(brush);
    if (context == nullptr || rect == nullptr || !paint.known) {
        return 0;
    }
    RECT r = rectNormal(*rect);
    DrawingSession session(*context);
    if (!paint.paints || rectEmpty(r)) {
        return 1;
    }
    // Four strips one unit thick, laid inside the rectangle: {0, 0, 10, 6} gives {0, 0, 10, 1},
    // {0, 5, 10, 6}, {0, 0, 1, 6} and {9, 0, 10, 6}. The corners are painted twice in the same
    // colour, which changes nothing.
    session.fillRect({r.left, r.top, r.right, r.top + 1}, paint.colour);
    session.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, paint.colour);
    session.fillRect({r.left, r.top, r.left + 1, r.bottom}, paint.colour);
    session.fillRect({r.right - 1, r.top, r.right, r.bottom}, paint.colour);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    RECT r = rectNormal(*rect);
    DrawingSession session(*context);
    // An inactive session has no cairo context, so this test must come before cr(). Having nothing
    // to invert still counts as success.
    if (!session.active() || rectEmpty(r)) {
        return TRUE;
    }
    cairo_t* cr = session.cr();
    // The difference from white turns each opaque channel v into 255 - v, so 0x30 becomes 0xCF,
    // and inverting the same area again brings the old colour back.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    session.touched(r);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return FALSE;
    }
    RECT r = rectNormal({left, top, right, bottom});
    DrawingSession session(*context);
    if (rectEmpty(r)) {
        return TRUE;
    }
    const GdiObject& pen = context->pen();
    BrushPaint brush = context->brush();
    // For {0, 0, 10, 10} a pen leaves {1, 1, 9, 9} to the brush, and its line takes the border up
    // to pixel 9. Without a pen the brush fills {0, 0, 9, 9}.
    bool framed = pen.penStyle != PS_NULL;
    // With no pen the handheld leaves the right and bottom edges unpainted.
    RECT inside = framed ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                         : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    if (brush.paints) {
        session.fillRect(inside, brush.colour);
    }
    // The outline comes after the fill, so a pen wider than one unit covers the filled pixels
    // beneath it. Its corners sit at right - 1 and bottom - 1 because the edges themselves lie
    // outside.
    if (framed) {
        outline(session, pen,
                {{r.left, r.top},
                 {r.right - 1, r.top},
                 {r.right - 1, r.bottom - 1},
                 {r.left, r.bottom - 1}},
                true);
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return FALSE;
    }
    RECT r = rectNormal({left, top, right, bottom});
    DrawingSession session(*context);
    if (!session.active() || rectEmpty(r)) {
        return TRUE;
    }
    cairo_t* cr = session.cr();
    const GdiObject& pen = context->pen();
    BrushPaint brush = context->brush();
    double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    // The ellipse is a unit circle drawn under a scale. The path outlives the restore, but the
    // scale does not, so the pen's width stays even all round.
    cairo_save(cr);
    cairo_translate(cr, r.left + rx, r.top + ry);
    // Half a unit comes off each radius, so that a pen one unit wide ends at the box: a width of
    // 10 gives a radius of 4.5 and a stroke from 4 to 5. A box one unit wide would give 0, and a
    // zero scale puts the cairo context into an error state, hence the minimum.
    cairo_scale(cr, std::max(rx - 0.5, 0.5), std::max(ry - 0.5, 0.5));
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    cairo_restore(cr);
    if (brush.paints) {
        setColour(cr, brush.colour);
        cairo_fill_preserve(cr);
    }
    if (pen.penStyle != PS_NULL) {
        setColour(cr, pen.colour);
        cairo_set_line_width(cr, pen.penWidth);
        cairo_stroke_preserve(cr);
    }
    // Both drawing steps preserve the path, and neither runs with a null pen and a brush that does
    // not paint. Clearing it here keeps the ellipse out of the next shape drawn on a shared
    // context.
    cairo_new_path(cr);
    // A stroke can reach past the box, so the reported area grows by the whole pen width on each
    // side.
    session.touched({r.left - pen.penWidth, r.top - pen.penWidth, r.right + pen.penWidth,
                     r.bottom + pen.penWidth});
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return FALSE;
    }
    // The old position is handed out before it is overwritten below.
    if (previous != nullptr) {
        *previous = context->state().penPosition;
    }
    context->state().penPosition = {x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return FALSE;
    }
    {
        // The line is declared after the session it draws through, so it is destroyed first; both
        // are gone before the pen position moves.
        DrawingSession session(*context);
        PenLine line(session, context->pen());
        line.draw(context->state().penPosition, {x, y});
    }
    // The position moves even if the line was clipped away, so that the next LineTo starts from
    // the right place.
    context->state().penPosition = {x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    DeviceContext* context = DeviceContext::find(dc);
    // The count is checked before pulledIn(), which would build a broken range from a negative
    // one.
    if (context == nullptr || points == nullptr || count < 2) {
        return FALSE;
    }
    DrawingSession session(*context);
    outline(session, context->pen(), pulledIn(points, count), false);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || points == nullptr || count < 2) {
        return FALSE;
    }
    std::vector<POINT> corners = pulledIn(points, count);
    DrawingSession session(*context);
    if (!session.active()) {
        return TRUE;
    }
    BrushPaint brush = context->brush();
    if (brush.paints) {
        // Pixels whose centres lie inside are filled, alternating for self-crossings.
        cairo_t* cr = session.cr();
        // Even-odd filling leaves the middle of a five-pointed star drawn in one stroke unpainted.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillPolygonPath(cr, corners.data(), count);
        setColour(cr, brush.colour);
        cairo_fill(cr);
        session.touched(boundsOf(corners.data(), count));
    }
    // Drawn over the fill, and from the same pulled-in corners, so that border and fill agree for
    // far-off points too.
    outline(session, context->pen(), corners, true);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return CLR_INVALID;
    }
    DrawingSession session(*context);
    if (!session.drawable(x, y)) {
        return CLR_INVALID;
    }
    // A drawable pixel lies well inside the coordinate range, so x + 1 cannot overflow.
    session.fillRect({x, y, x + 1, y + 1}, colour & 0x00FFFFFF);
    // With the top byte cleared, 0x02112233 is drawn and returned as 0x00112233. A successful
    // result can therefore not be mistaken for CLR_INVALID, whose top byte is set.
    return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return CLR_INVALID;
    }
    DrawingSession session(*context);
    if (!session.drawable(x, y)) {
        return CLR_INVALID;
    }
    // The pixel is read straight from memory, so cairo must first finish what it has pending.
    cairo_surface_flush(cairo_get_target(session.cr()));
    std::uint32_t argb = *session.pixel(x, y);
    unsigned alpha = argb >> 24;
    // Captures alpha by reference, so the value set further down for RGB24 is the one used when
    // the channels are read.
    auto channel = [&](int shift) {
        // With alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 holds no colour
        // and would divide by zero, so it gives 0.
        unsigned value = (argb >> shift) & 0xFF;
        // Premultiplied pixels that are not opaque are brought back to their colour.
        return static_cast<BYTE>(alpha == 0 ? 0
                                            : std::min(255u, (value * 255 + alpha / 2) / alpha));
    };
    // In RGB24 the top byte is unused and may hold anything. An alpha of 255 makes the division
    // return each channel unchanged.
    if (cairo_image_surface_get_format(cairo_get_target(session.cr())) == CAIRO_FORMAT_RGB24) {
        alpha = 255;
    }
    return RGB(channel(16), channel(8), channel(0));
}

// Drawing is done with whole-pixel rectangles only, so every line is exactly one pixel
// and pixel checks in tests mean something.
#include "platform/window/NonClientArea.h"

#include "platform/core/CoreServices.h"
#include "platform/window/Painting.h"
#include "platform/gdi/RectMath.h"
#include "platform/window/StandardScrollBars.h"
#include "platform/window/WindowGeometry.h"
#include "platform/window/WindowSystem.h"

#include <cairo.h>

namespace nonclient {

namespace {

// Draws a window's frame and scroll bars into the image of its top-level window, and tells which
// part of a window lies under a screen point. paint clips to the visible part outside the client
// area and moves the origin to the window's corner, so drawFrame and drawBar work in window
// coordinates; it then reports what was drawn and invalidates what may lie above. hitTest takes
// its rectangles from the same geometry and scroll bar layout as paint, so the parts hit match the
// parts drawn.
void fill(cairo_t* cr, int x, int y, int w, int h, COLORREF c) {
    if (w <= 0 || h <= 0)
        return;
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void fill(cairo_t* cr, const RECT& r, COLORREF c) {
    fill(cr, r.left, r.top, rectWidth(r), rectHeight(r), c);
}

// Two-pixel frame: outer colours first, then inner, top-left then bottom-right.
void edge(cairo_t* cr, RECT r, COLORREF outerTl, COLORREF outerBr, COLORREF innerTl,
          COLORREF innerBr) {
    const COLORREF colours[2][2] = {{outerTl, outerBr}, {innerTl, innerBr}};
    // r is a copy that shrinks by one pixel on each side after a ring. The bottom and right lines
    // come second, so they own the top-right and bottom-left corners. A box too small for the
    // inner ring stops the loop.
    for (int ring = 0; ring < 2 && !rectEmpty(r); ++ring) {
        LONG w = rectWidth(r), h = rectHeight(r);
        fill(cr, r.left, r.top, w, 1, colours[ring][0]);
        fill(cr, r.left, r.top, 1, h, colours[ring][0]);
        fill(cr, r.left, r.bottom - 1, w, 1, colours[ring][1]);
        fill(cr, r.right - 1, r.top, 1, h, colours[ring][1]);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
}

void raisedBox(cairo_t* cr, const RECT& r) {
    fill(cr, r, GetSysColor(COLOR_BTNFACE));
    edge(cr, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW),
         GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// A small solid triangle centred in r, pointing in the direction given.
void arrow(cairo_t* cr, const RECT& r, bool vertical, bool forward, bool enabled) {
    COLORREF c = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    const int rows = 4;
    for (int i = 0; i < rows; ++i) {
        // half is the reach to either side of the centre line. Forward, i from 0 to 3 gives half
        // 3, 2, 1, 0, so lines of 7, 5, 3 and 1 pixels that narrow downwards or to the right;
        // backward the same lines come in the opposite order.
        int step = forward ? i : rows - 1 - i;
        int half = rows - 1 - step;
        if (vertical)
            fill(cr, cx - half, cy - rows / 2 + i, 2 * half + 1, 1, c);
        else
            fill(cr, cx - rows / 2 + i, cy - half, 1, 2 * half + 1, c);
    }
}

void drawBar(cairo_t* cr, const WindowRecord& w, int bar) {
    scrollbars::Layout l = scrollbars::layout(w, bar);
    if (rectEmpty(l.bar))
        return;
    const RECT& b = l.bar;
    // A thumb length of 0 means there is nothing to scroll: the arrows turn grey and no thumb is
    // drawn.
    bool enabled = l.thumbLength > 0;
    RECT first = l.vertical ? RECT{b.left, b.top, b.right, b.top + l.arrow}
                            : RECT{b.left, b.top, b.left + l.arrow, b.bottom};
    RECT last = l.vertical ? RECT{b.left, b.bottom - l.arrow, b.right, b.bottom}
                           : RECT{b.right - l.arrow, b.top, b.right, b.bottom};
    // The track is what the two arrow boxes leave: a vertical bar from 0 to 100 with arrows of 16
    // has its track from 16 to 84.
    RECT track = l.vertical ? RECT{b.left, first.bottom, b.right, last.top}
                            : RECT{first.right, b.top, last.left, b.bottom};
    fill(cr, track, GetSysColor(COLOR_SCROLLBAR));
    raisedBox(cr, first);
    raisedBox(cr, last);
    arrow(cr, first, l.vertical, false, enabled);
    arrow(cr, last, l.vertical, true, enabled);
    if (l.thumbLength > 0) {
        // thumbStart counts from the start of the whole bar, not of the track, so the arrow's
        // length must not be added again.
        RECT thumb = l.vertical ? RECT{b.left, b.top + l.thumbStart, b.right,
                                       b.top + l.thumbStart + l.thumbLength}
                                : RECT{b.left + l.thumbStart, b.top,
                                       b.left + l.thumbStart + l.thumbLength, b.bottom};
        raisedBox(cr, thumb);
    }
}

void drawFrame(cairo_t* cr, const WindowRecord& w) {
    SIZE s = geometry::outerSize(w);
    RECT r{0, 0, s.cx, s.cy};
    if (w.frameStyle & (WS_BORDER | WS_DLGFRAME)) {
        COLORREF black = RGB(0, 0, 0);
        fill(cr, 0, 0, s.cx, 1, black);
        fill(cr, 0, s.cy - 1, s.cx, 1, black);
        fill(cr, 0, 0, 1, s.cy, black);
        fill(cr, s.cx - 1, 0, 1, s.cy, black);
        // The edge below goes inside the black line instead of over it.
        r = RECT{1, 1, s.cx - 1, s.cy - 1};
    }
    // With both styles set, the client edge wins.
    if (w.frameExStyle & WS_EX_CLIENTEDGE)
        edge(cr, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
             GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    else if (w.frameExStyle & WS_EX_STATICEDGE)
        edge(cr, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
             GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

} // namespace

void paint(HWND window) {
    WindowRecord* w = findWindow(window);
    HWND top = geometry::topLevelOf(window);
    WindowRecord* t = findWindow(top);
    if (w == nullptr || t == nullptr || t->image == nullptr)
        return;
    RECT visible = geometry::visibleInImage(window, true);
    if (rectEmpty(visible))
        return;
    POINT o = geometry::windowOriginInImage(window);
    cairo_t* cr = cairo_create(t->image);
    cairo_rectangle(cr, visible.left, visible.top, rectWidth(visible), rectHeight(visible));
    // The hole is cut to the visible part because of the even-odd rule below: any piece of it
    // outside visible would be inside just one rectangle, and so would be opened for drawing
    // instead of closed.
    RECT hole = rectIntersect(rectOffset(geometry::clientInWindow(*w), o.x, o.y), visible);
    // leave the client area alone: only the frame is ours to draw
    if (!rectEmpty(hole))
        cairo_rectangle(cr, hole.left, hole.top, rectWidth(hole), rectHeight(hole));
    // A point in both rectangles is counted twice and so falls outside the clip; this is what
    // keeps the client area untouched.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The clip was set in image coordinates, so the shift must come after it.
    cairo_translate(cr, o.x, o.y);
    if (w->parent != nullptr)
        drawFrame(cr, *w);
    drawBar(cr, *w, SB_VERT);
    drawBar(cr, *w, SB_HORZ);
    RECT v = scrollbars::layout(*w, SB_VERT).bar;
    RECT h = scrollbars::layout(*w, SB_HORZ).bar;
    // Where both bars show, the square at their corner belongs to neither, so it is filled here.
    if (!rectEmpty(v) && !rectEmpty(h))
        fill(cr, RECT{v.left, h.top, v.right, h.bottom}, GetSysColor(COLOR_BTNFACE));
    cairo_destroy(cr);
    painting::noteDrawn(top, visible);
    // what lies above the frame must come back over it; the client area was not touched
    if (rectEmpty(hole)) {
        // No client area is visible, so the whole visible part was open to drawing and there is no
        // ring to split.
        painting::invalidateFrom(window, visible, false);
        return;
    }
    // The top and bottom strips take the full width and the side strips only the height of the
    // hole, so none overlap. For visible 0,0,100,80 and hole 2,2,84,78 the right strip is
    // 84,2,100,78. A strip is empty where the hole reaches that side.
    const RECT ring[] = {RECT{visible.left, visible.top, visible.right, hole.top},
                         RECT{visible.left, hole.bottom, visible.right, visible.bottom},
                         RECT{visible.left, hole.top, hole.left, hole.bottom},
                         RECT{hole.right, hole.top, visible.right, hole.bottom}};
    for (const RECT& part : ring)
        painting::invalidateFrom(window, part, false);
}

LRESULT hitTest(HWND window, POINT screen) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr)
        return HTNOWHERE;
    POINT o = geometry::windowOriginOnScreen(window);
    POINT p{screen.x - o.x, screen.y - o.y};
    SIZE s = geometry::outerSize(*w);
    if (!rectContains(RECT{0, 0, s.cx, s.cy}, p.x, p.y))
        return HTNOWHERE;
    if (rectContains(geometry::clientInWindow(*w), p.x, p.y))
        return HTCLIENT;
    if (rectContains(scrollbars::layout(*w, SB_VERT).bar, p.x, p.y))
        return HTVSCROLL;
    if (rectContains(scrollbars::layout(*w, SB_HORZ).bar, p.x, p.y))
        return HTHSCROLL;
    // What is left is the frame or the corner between the bars. paint draws no frame for a window
    // without a parent, and here that remainder counts as its caption.
    if (w->parent == nullptr)
        return HTCAPTION;
    return HTBORDER;
}

} // namespace nonclient

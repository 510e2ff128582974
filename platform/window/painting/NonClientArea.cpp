// The frame is drawn through our GDI with the chrome painter, on a device context of
// its own that covers the window's visible part minus its client area, in one drawing
// session.
#include "platform/window/painting/NonClientArea.h"
#include "platform/window/painting/DeferredMoves.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/ChromePainter.h"
#include "platform/gdi/DrawingBatch.h"
#include "platform/gdi/DrawingTarget.h"
#include "platform/gdi/RectMath.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/painting/StandardScrollBars.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

namespace nonclient {

namespace {

// The frame's own drawing door: the window's place in its top-level image, clipped to
// what is visible of it. What it draws is reported once, by paint, so the target itself
// notes nothing.
class FrameTarget : public DrawingTarget {
  public:
    // Holds the surface without taking a reference, so a target must not outlive the image; paint
    // keeps one on the stack and releases the device context before it goes.
    FrameTarget(cairo_surface_t* image, POINT origin, RECT visible)
        : image(image), origin(origin), visible(visible) {}
    cairo_surface_t* targetSurface() override { return image; }
    POINT targetOrigin() override { return origin; }
    RECT targetClip() override { return visible; }
    void targetDrawn(const RECT&) override {}
    int targetScale() override { return interfaceScale(); }

  private:
    cairo_surface_t* image;
    POINT origin;
    RECT visible;
};

void fill(HDC dc, const RECT& r, int sysColour) {
    paintSolid(dc, r, GetSysColor(sysColour));
}

// Draws one standard scroll bar in window coordinates from the same layout that hitTest uses, so
// what is seen and what is hit agree. An empty bar rectangle means that there is nothing to draw.
void drawBar(HDC dc, const WindowRecord& w, int bar) {
    scrollbars::Layout l = scrollbars::layout(w, bar);
    if (rectEmpty(l.bar)) {
        return;
    }
    const RECT& b = l.bar;
    // A thumb length of 0 means there is no thumb: the arrows turn grey and the track stays bare.
    COLORREF glyph = GetSysColor(l.thumbLength > 0 ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // The arrows take both ends and the track takes what is left: a vertical bar from 0 to 100
    // with arrows of 16 has them at 0 to 16 and 84 to 100, and the track at 16 to 84.
    RECT first = l.vertical ? RECT{b.left, b.top, b.right, b.top + l.arrow}
                            : RECT{b.left, b.top, b.left + l.arrow, b.bottom};
    RECT last = l.vertical ? RECT{b.left, b.bottom - l.arrow, b.right, b.bottom}
                           : RECT{b.right - l.arrow, b.top, b.right, b.bottom};
    RECT track = l.vertical ? RECT{b.left, first.bottom, b.right, last.top}
                            : RECT{first.right, b.top, last.left, b.bottom};
    fill(dc, track, COLOR_SCROLLBAR);
    paintBox(dc, first, chrome::raisedBox);
    paintBox(dc, last, chrome::raisedBox);
    paintSmallArrow(dc, first, l.vertical ? ArrowDirection::Up : ArrowDirection::Left, glyph);
    paintSmallArrow(dc, last, l.vertical ? ArrowDirection::Down : ArrowDirection::Right, glyph);
    if (l.thumbLength > 0) {
        // thumbStart counts from the start of the whole bar, not from the end of the first arrow.
        RECT thumb = l.vertical ? RECT{b.left, b.top + l.thumbStart, b.right,
                                       b.top + l.thumbStart + l.thumbLength}
                                : RECT{b.left + l.thumbStart, b.top,
                                       b.left + l.thumbStart + l.thumbLength, b.bottom};
        paintBox(dc, thumb, chrome::raisedBox);
    }
}

void drawFrame(HDC dc, const WindowRecord& w) {
    SIZE s = geometry::outerSize(w);
    RECT r{0, 0, s.cx, s.cy};
    // The black line takes one pixel on each side, and r shrinks by the same pixel so that a
    // sunken or static edge is drawn inside the line and not over it.
    if (w.frameStyle & (WS_BORDER | WS_DLGFRAME)) {
        const COLORREF black = RGB(0, 0, 0);
        paintSolid(dc, RECT{0, 0, s.cx, 1}, black);
        paintSolid(dc, RECT{0, s.cy - 1, s.cx, s.cy}, black);
        paintSolid(dc, RECT{0, 0, 1, s.cy}, black);
        paintSolid(dc, RECT{s.cx - 1, 0, s.cx, s.cy}, black);
        r = RECT{1, 1, s.cx - 1, s.cy - 1};
    }
    if (w.frameExStyle & WS_EX_CLIENTEDGE) {
        paintEdge(dc, r, chrome::sunken);
    } else if (w.frameExStyle & WS_EX_STATICEDGE) {
        paintEdge(dc, r, chrome::staticEdge);
    }
}

// A top-level window gets no border or edge here, only its scroll bars.
void drawChrome(HDC dc, const WindowRecord& w) {
    if (w.parent != nullptr) {
        drawFrame(dc, w);
    }
    drawBar(dc, w, SB_VERT);
    drawBar(dc, w, SB_HORZ);
    RECT v = scrollbars::layout(w, SB_VERT).bar;
    RECT h = scrollbars::layout(w, SB_HORZ).bar;
    // With both bars showing, the corner where the vertical bar's columns meet the horizontal
    // bar's rows is filled separately.
    if (!rectEmpty(v) && !rectEmpty(h)) {
        fill(dc, RECT{v.left, h.top, v.right, h.bottom}, COLOR_BTNFACE);
    }
}

} // namespace

void paint(WindowSystem& windows, HWND window) {
    WindowRecord* w = windows.find(window);
    HWND top = geometry::topLevelOf(windows, window);
    WindowRecord* t = windows.find(top);
    if (w == nullptr || t == nullptr || t->image == nullptr) {
        return;
    }
    RECT visible = geometry::visibleInImage(windows, window, true);
    if (rectEmpty(visible)) {
        return;
    }
    POINT o = geometry::windowOriginInImage(windows, window);
    RECT client = geometry::clientInWindow(*w);
    // The visible part of the client area in image coordinates; client itself stays in window
    // coordinates, which the device context needs for its clip.
    RECT hole = rectIntersect(rectOffset(client, o.x, o.y), visible);
    // This has to come before the drawing: a scroll move still waiting for this image would
    // otherwise be made later and could shift or overwrite the new frame pixels.
    deferredMoves::settleForDrawing(windows, window);
    FrameTarget target(t->image, o, visible);
    HDC dc = createDeviceContext(&target);
    // leave the client area alone: only the frame is ours to draw
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    {
        // The inner scope ends the batch before the device context it draws through is released.
        DrawingBatch batch(dc);
        drawChrome(dc, *w);
    }
    releaseDeviceContext(dc);
    presenting::noteDrawn(windows, top, visible);
    // what lies above the frame must come back over it; the client area was not touched
    if (rectEmpty(hole)) {
        painting::invalidateFrom(windows, window, visible, false);
        return;
    }
    // The four strips surround the hole without overlapping: top and bottom run the full width,
    // left and right only along the hole's height. For visible (0, 0, 100, 80) and hole (2, 20,
    // 98, 78) they are rows 0 to 20, rows 78 to 80, and columns 0 to 2 and 98 to 100 between them.
    const RECT ring[] = {RECT{visible.left, visible.top, visible.right, hole.top},
                         RECT{visible.left, hole.bottom, visible.right, visible.bottom},
                         RECT{visible.left, hole.top, hole.left, hole.bottom},
                         RECT{hole.right, hole.top, visible.right, hole.bottom}};
    for (const RECT& part : ring) {
        painting::invalidateFrom(windows, window, part, false);
    }
}

// The point is made relative to the window's outer corner, then tested from the inside out: client
// area, vertical bar, horizontal bar. What remains inside the outer size counts as caption for a
// top-level window and as border for a child.
LRESULT hitTest(WindowSystem& windows, HWND window, POINT screen) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return HTNOWHERE;
    }
    POINT o = geometry::windowOriginOnScreen(windows, window);
    POINT p{screen.x - o.x, screen.y - o.y};
    SIZE s = geometry::outerSize(*w);
    if (!rectContains(RECT{0, 0, s.cx, s.cy}, p.x, p.y)) {
        return HTNOWHERE;
    }
    if (rectContains(geometry::clientInWindow(*w), p.x, p.y)) {
        return HTCLIENT;
    }
    if (rectContains(scrollbars::layout(*w, SB_VERT).bar, p.x, p.y)) {
        return HTVSCROLL;
    }
    if (rectContains(scrollbars::layout(*w, SB_HORZ).bar, p.x, p.y)) {
        return HTHSCROLL;
    }
    if (w->parent == nullptr) {
        return HTCAPTION;
    }
    return HTBORDER;
}

} // namespace nonclient

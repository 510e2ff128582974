// Frame metrics. A top-level window's caption and frame belong to the desktop; they are
// sized as the handheld's would be, so that an outer size gives the client area the
// tool was laid out for: a fixed tool window with a caption keeps the full width and
// loses only its 22-pixel caption (220 x 150 outer leaves 220 x 128). Children get a
// one-pixel line for WS_BORDER and 13-pixel scroll bars for WS_VSCROLL / WS_HSCROLL.
#include "platform/window/table/WindowGeometry.h"

#include "platform/gdi/RectMath.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>

namespace geometry {

bool isTopLevel(const WindowRecord& w) {
    return w.parent == nullptr;
}

// The result is four inset widths held in a RECT, not a rectangle with corners. It reads
// frameStyle rather than style, so a changed style does not move the client area until the frame
// is laid out again.
RECT desktopFrame(const WindowRecord& w) {
    if (!isTopLevel(w)) {
        return RECT{0, 0, 0, 0};
    }
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; either alone
    // is just a border.
    bool caption = (w.frameStyle & WS_CAPTION) == WS_CAPTION;
    bool tool = (w.frameExStyle & WS_EX_TOOLWINDOW) != 0;
    LONG side = 0;
    if (w.frameStyle & WS_THICKFRAME) {
        side = thickFrame;
    } else if (caption && tool) {
        // This case must come before the border test: a caption includes the WS_BORDER bit, and a
        // tool window would otherwise get a side of 1.
        side = 0;
    } else if ((w.frameStyle & (WS_BORDER | WS_DLGFRAME)) ||
               (w.frameExStyle & WS_EX_DLGMODALFRAME)) {
        side = 1;
    }
    LONG top = side + (caption ? (tool ? toolCaptionHeight : captionHeight) : 0);
    return RECT{side, top, side, side};
}

RECT borderInsets(const WindowRecord& w) {
    if (isTopLevel(w)) {
        return RECT{0, 0, 0, 0};
    }
    LONG edge = 0;
    if (w.frameStyle & (WS_BORDER | WS_DLGFRAME)) {
        edge += 1;
    }
    // The client edge outranks the static edge, and either adds to the border line: WS_BORDER with
    // WS_EX_CLIENTEDGE gives 3 pixels on each side.
    if (w.frameExStyle & WS_EX_CLIENTEDGE) {
        edge += 2;
    } else if (w.frameExStyle & WS_EX_STATICEDGE) {
        edge += 1;
    }
    return RECT{edge, edge, edge, edge};
}

SIZE outerSize(const WindowRecord& w) {
    return SIZE{std::max<LONG>(0, rectWidth(w.rect)), std::max<LONG>(0, rectHeight(w.rect))};
}

namespace {

// The desktop frames a top-level window and this window manager a child, never both.
RECT framedInsets(const WindowRecord& w) {
    return isTopLevel(w) ? desktopFrame(w) : borderInsets(w);
}

// Everything between the outer rectangle and the client area, for the outer size the
// caller has already taken.
RECT insetsWithin(const WindowRecord& w, SIZE outer) {
    // A scroll bar takes space only if the window can hold its full thickness inside the frame. A
    // 100 x 60 child with a border and both bars gets insets of 1, 1, 14 and 14, which leaves a
    // client area of 85 x 45.
    RECT in = framedInsets(w);
    if ((w.frameStyle & WS_VSCROLL) && outer.cx - in.left - in.right >= scrollBarSize) {
        in.right += scrollBarSize;
    }
    if ((w.frameStyle & WS_HSCROLL) && outer.cy - in.top - in.bottom >= scrollBarSize) {
        in.bottom += scrollBarSize;
    }
    return in;
}

// The client area's origin, given where the window's own origin lies.
POINT clientOriginFrom(WindowSystem& windows, HWND window, POINT windowOrigin) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return POINT{0, 0};
    }
    RECT c = clientInWindow(*w);
    return POINT{windowOrigin.x + c.left, windowOrigin.y + c.top};
}

} // namespace

RECT clientInsets(const WindowRecord& w) {
    return insetsWithin(w, outerSize(w));
}

RECT clientInWindow(const WindowRecord& w) {
    SIZE outer = outerSize(w);
    RECT in = insetsWithin(w, outer);
    RECT r{in.left, in.top, outer.cx - in.right, outer.cy - in.bottom};
    // A window smaller than its insets gets an empty client area at the inset corner, never one of
    // negative size.
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

SIZE clientSize(const WindowRecord& w) {
    RECT r = clientInWindow(w);
    return SIZE{rectWidth(r), rectHeight(r)};
}

// The bar is the strip between the client area and the frame, so it is empty when insetsWithin()
// found no room for it. In a 100 x 60 child with a border and both bars, the vertical one is 86,
// 1, 99, 46 and the horizontal one 1, 46, 86, 59; the corner where they would meet belongs to
// neither.
RECT scrollBarInWindow(const WindowRecord& w, int bar) {
    RECT in = framedInsets(w);
    RECT client = clientInWindow(w);
    SIZE outer = outerSize(w);
    if (bar == SB_VERT && (w.frameStyle & WS_VSCROLL) && outer.cx - in.right - client.right > 0) {
        return RECT{client.right, client.top, outer.cx - in.right, client.bottom};
    }
    if (bar == SB_HORZ && (w.frameStyle & WS_HSCROLL) && outer.cy - in.bottom - client.bottom > 0) {
        return RECT{client.left, client.bottom, client.right, outer.cy - in.bottom};
    }
    return RECT{0, 0, 0, 0};
}

// The image covers what lies inside the desktop's frame, scroll bars included, and is at least 1 x
// 1 even for a window with no size.
SIZE imageSize(const WindowRecord& top) {
    RECT d = desktopFrame(top);
    SIZE outer = outerSize(top);
    return SIZE{std::max<LONG>(1, outer.cx - d.left - d.right),
                std::max<LONG>(1, outer.cy - d.top - d.bottom)};
}

HWND topLevelOf(WindowSystem& windows, HWND window) {
    WindowRecord* w = windows.find(window);
    while (w != nullptr && w->parent != nullptr) {
        WindowRecord* up = windows.find(w->parent);
        // A parent that is no longer found breaks the chain, and the answer is null rather than
        // the last window reached.
        if (up == nullptr) {
            return nullptr;
        }
        w = up;
    }
    return w == nullptr ? nullptr : w->handle;
}

// The image starts inside the desktop's frame, so a top-level window's own origin is negative in
// it: a 22-pixel caption without sides gives 0, -22, and its client origin comes back to 0, 0. For
// a child this and clientOriginInImage() call each other, one parent further up each time, until
// they reach the top-level window.
POINT windowOriginInImage(WindowSystem& windows, HWND window) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return POINT{0, 0};
    }
    if (isTopLevel(*w)) {
        RECT d = desktopFrame(*w);
        return POINT{-d.left, -d.top};
    }
    POINT p = clientOriginInImage(windows, w->parent);
    return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT clientOriginInImage(WindowSystem& windows, HWND window) {
    return clientOriginFrom(windows, window, windowOriginInImage(windows, window));
}

// Each window up to the top-level one must have WS_VISIBLE; a chain that ends at a window not
// found counts as hidden.
bool isShown(WindowSystem& windows, HWND window) {
    for (WindowRecord* w = windows.find(window); w != nullptr; w = windows.find(w->parent)) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        if (w->parent == nullptr) {
            return true;
        }
    }
    return false;
}

RECT visibleInImage(WindowSystem& windows, HWND window, bool wholeWindow) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr || !isShown(windows, window)) {
        return RECT{0, 0, 0, 0};
    }
    POINT origin = windowOriginInImage(windows, window);
    RECT part = wholeWindow ? RECT{0, 0, outerSize(*w).cx, outerSize(*w).cy} : clientInWindow(*w);
    RECT visible = rectOffset(part, origin.x, origin.y);
    // Each ancestor clips to its client area, so a child never shows over a parent's border or
    // scroll bars: 50 pixels wide at x 180 in a client area 212 wide, it keeps 32 columns.
    // Siblings that overlap the window are not taken out.
    for (WindowRecord* up = windows.find(w->parent); up != nullptr; up = windows.find(up->parent)) {
        POINT o = clientOriginInImage(windows, up->handle);
        SIZE s = clientSize(*up);
        visible = rectIntersect(visible, RECT{o.x, o.y, o.x + s.cx, o.y + s.cy});
    }
    HWND top = topLevelOf(windows, window);
    if (WindowRecord* t = windows.find(top)) {
        SIZE s = imageSize(*t);
        visible = rectIntersect(visible, RECT{0, 0, s.cx, s.cy});
    }
    return visible;
}

// The same climb as windowOriginInImage(), but it ends at the top-level window's outer corner,
// whose rect is already in screen coordinates.
POINT windowOriginOnScreen(WindowSystem& windows, HWND window) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return POINT{0, 0};
    }
    if (isTopLevel(*w)) {
        return POINT{w->rect.left, w->rect.top};
    }
    POINT p = clientOriginOnScreen(windows, w->parent);
    return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT clientOriginOnScreen(WindowSystem& windows, HWND window) {
    return clientOriginFrom(windows, window, windowOriginOnScreen(windows, window));
}

} // namespace geometry

namespace geometry {

// Only root and the windows below it are tested for WS_VISIBLE; whether root's own parents are
// shown is left to the caller.
HWND deepestAt(WindowSystem& windows, HWND root, POINT screenPoint) {
    WindowRecord* w = windows.find(root);
    if (w == nullptr || !(w->style & WS_VISIBLE)) {
        return nullptr;
    }
    POINT o = windowOriginOnScreen(windows, root);
    SIZE s = outerSize(*w);
    if (!rectContains(RECT{o.x, o.y, o.x + s.cx, o.y + s.cy}, screenPoint.x, screenPoint.y)) {
        return nullptr;
    }
    for (;;) {
        POINT c = clientOriginOnScreen(windows, w->handle);
        SIZE cs = clientSize(*w);
        // A point on the border or a scroll bar belongs to the window itself, so the search stops
        // before its children, which are reachable only through the client area.
        if (!rectContains(RECT{c.x, c.y, c.x + cs.cx, c.y + cs.cy}, screenPoint.x, screenPoint.y)) {
            return w->handle;
        }
        WindowRecord* next = nullptr;
        // Children are stored topmost first, so the first visible one that holds the point is the
        // one on top. The search goes on inside that child alone and does not come back to its
        // siblings.
        for (HWND h : w->children) {
            WindowRecord* child = windows.find(h);
            if (child == nullptr || !(child->style & WS_VISIBLE)) {
                continue;
            }
            RECT r = rectOffset(child->rect, c.x, c.y);
            if (rectContains(r, screenPoint.x, screenPoint.y)) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return w->handle;
        }
        w = next;
    }
}

} // namespace geometry

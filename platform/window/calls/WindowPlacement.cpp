// Showing, hiding, moving, sizing and stacking windows, and the coordinate questions.
// A change repaints what it uncovers and what it now shows, and tells the window
// (WM_MOVE, WM_SIZE) and, for a top-level window, the display backend.
#include "platform/gdi/RectMath.h"
#include "platform/window/input/FocusControl.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>

namespace {

// Sends no WM_SHOWWINDOW itself; ShowWindow does that before calling. The covered area is measured
// while the window still counts as visible.
void hideNow(HWND window) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || !(w->style & WS_VISIBLE)) {
        return;
    }
    RECT covered = geometry::visibleInImage(windowSystem(), window, true);
    w->style &= ~WS_VISIBLE;
    WindowSystem& ws = windowSystem();
    if (ws.capture() != nullptr && ws.isInside(ws.capture(), window)) {
        ReleaseCapture();
    }
    if (ws.focus() != nullptr && ws.isInside(ws.focus(), window)) {
        // Focus goes to the parent, or to nobody for a top-level window. The record is looked up
        // again because releasing the capture may have run a handler.
        SetFocus(findWindow(window) != nullptr ? findWindow(window)->parent : nullptr);
    }
    painting::invalidateUncovered(windowSystem(), window, covered);
}

void showNow(HWND window) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || (w->style & WS_VISIBLE)) {
        return;
    }
    w->style |= WS_VISIBLE;
    painting::invalidateWhole(windowSystem(), window);
}

// Top-level order lives in the window system and sibling order in the parent's list of children.
// The parent's record can be relied on, since destruction discards children before their parent.
void restack(WindowRecord& w, HWND insertAfter) {
    if (w.parent == nullptr) {
        windowSystem().restackTopLevel(w.handle, insertAfter);
    } else {
        restackSiblings(findWindow(w.parent)->children, w.handle, insertAfter);
    }
}

// Taken before a change and compared afterwards by announce.
struct ClientPlace {
    POINT origin; // in the parent's client coordinates (the screen for a top-level window)
    SIZE size;
};

ClientPlace clientPlace(const WindowRecord& w) {
    RECT c = geometry::clientInWindow(w);
    return ClientPlace{POINT{w.rect.left + c.left, w.rect.top + c.top}, geometry::clientSize(w)};
}

// Compares client areas, not outer rectangles, so a frame change that shrinks the client area
// sends WM_SIZE even when the outer size is the same. Sends WM_MOVE first, then WM_SIZE if the
// window survived it.
void announce(HWND window, const ClientPlace& before) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    ClientPlace now = clientPlace(*w);
    if (now.origin.x != before.origin.x || now.origin.y != before.origin.y) {
        SendMessageW(window, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(now.origin.x), static_cast<WORD>(now.origin.y)));
    }
    if (findWindow(window) != nullptr &&
        (now.size.cx != before.size.cx || now.size.cy != before.size.cy)) {
        SendMessageW(window, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(now.size.cx), static_cast<WORD>(now.size.cy)));
    }
}

} // namespace

// Returns whether the window was visible before the call, not whether it worked. Every command
// other than SW_HIDE simply shows the window; none changes its size.
BOOL ShowWindow(HWND window, int command) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool top = w->parent == nullptr;
    if (command == SW_HIDE) {
        if (!wasVisible) {
            return FALSE;
        }
        SendMessageW(window, WM_SHOWWINDOW, FALSE, 0);
        hideNow(window);
    } else {
        if (!wasVisible) {
            SendMessageW(window, WM_SHOWWINDOW, TRUE, 0);
            showNow(window);
        }
        // Also reached when the window was already visible, so showing it again can still bring
        // activation.
        if (top && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
            focus::activate(windowSystem(), window, WA_ACTIVE);
        }
    }
    // True only when visibility was to flip: hidden and now shown, or visible and now hidden.
    // Showing a visible window compares true with true and leaves the backend alone.
    if (top && findWindow(window) != nullptr && (wasVisible != 0) != (command != SW_HIDE)) {
        windowSystem().backend().topLevelChanged(window);
    }
    return wasVisible;
}

// Works in a fixed order: snapshot the old state, store the new rectangle, restack, repaint, show
// or hide, and only then announce the change and activate. Values needed after the announcement
// are kept in locals, because its handlers may destroy the window.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    bool top = w->parent == nullptr;
    ClientPlace before = clientPlace(*w);
    RECT oldRect = w->rect;
    RECT covered = geometry::visibleInImage(windowSystem(), window, true);
    RECT rect = w->rect;
    // Position and size are applied separately, so either can be left out. From {10, 20, 110, 70},
    // a call with 30, 40, 60, -5 gives {30, 40, 130, 90} after the move and {30, 40, 90, 40} after
    // the size, the negative height counting as zero.
    if (!(flags & SWP_NOMOVE)) {
        rect = RECT{x, y, x + rectWidth(rect), y + rectHeight(rect)};
    }
    if (!(flags & SWP_NOSIZE)) {
        rect = RECT{rect.left, rect.top, rect.left + std::max(width, 0),
                    rect.top + std::max(height, 0)};
    }
    bool resized = rectWidth(rect) != rectWidth(oldRect) || rectHeight(rect) != rectHeight(oldRect);
    bool moved = rect.left != oldRect.left || rect.top != oldRect.top;
    w->rect = rect;
    bool reframed = resized || (flags & SWP_FRAMECHANGED);
    // Style changes reach the frame at this point, so SWP_FRAMECHANGED is what applies them when
    // the size stays the same.
    if (reframed) {
        w->frameStyle = w->style;
        w->frameExStyle = w->exStyle;
    }
    if (!(flags & SWP_NOZORDER) && insertAfter != window) {
        restack(*w, insertAfter);
    }
    // The image is brought up to date before the invalidation below, which asks for its contents
    // to be drawn again.
    if (top && reframed) {
        painting::syncImage(windowSystem(), window);
    }
    // SWP_NOREDRAW is overruled for a top-level window whose size or frame changed, because its
    // image was just synced.
    bool redraw = !(flags & SWP_NOREDRAW) || (top && reframed);
    if (redraw && (moved || reframed || !(flags & SWP_NOZORDER))) {
        // A child repaints what it uncovered and then itself. A top-level window that only moved
        // repaints nothing; the backend is told of its new place further down.
        if (!top) {
            painting::invalidateUncovered(windowSystem(), window, covered);
        }
        if (!top || reframed) {
            painting::invalidateWhole(windowSystem(), window);
        }
    }
    if (flags & SWP_SHOWWINDOW) {
        showNow(window);
    }
    // Handled after SWP_SHOWWINDOW, so with both flags set the window ends up hidden.
    if (flags & SWP_HIDEWINDOW) {
        hideNow(window);
    }
    announce(window, before);
    if (top && findWindow(window) != nullptr) {
        if (moved || reframed || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
            windowSystem().backend().topLevelChanged(window);
        }
        if (!(flags & SWP_NOACTIVATE) && IsWindowVisible(window)) {
            focus::activate(windowSystem(), window, WA_ACTIVE);
        }
    }
    return TRUE;
}

// The null insertAfter has no effect because SWP_NOZORDER is set.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    POINT o = geometry::windowOriginOnScreen(windowSystem(), window);
    SIZE s = geometry::outerSize(*w);
    *rect = RECT{o.x, o.y, o.x + s.cx, o.y + s.cy};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    SIZE s = geometry::clientSize(*w);
    *rect = RECT{0, 0, s.cx, s.cy};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (findWindow(window) == nullptr || point == nullptr) {
        return FALSE;
    }
    POINT o = geometry::clientOriginOnScreen(windowSystem(), window);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (findWindow(window) == nullptr || point == nullptr) {
        return FALSE;
    }
    POINT o = geometry::clientOriginOnScreen(windowSystem(), window);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// A null window stands for the screen, with origin 0, 0. If from starts at 10, 50 and to at 4, 30,
// the offset is 6, 20, and point 1, 1 becomes 7, 21. The offset is returned with x in the low word
// and y in the high word; zero means either an unknown window or two equal origins.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if ((from != nullptr && findWindow(from) == nullptr) ||
        (to != nullptr && findWindow(to) == nullptr)) {
        return 0;
    }
    POINT a = from ? geometry::clientOriginOnScreen(windowSystem(), from) : POINT{0, 0};
    POINT b = to ? geometry::clientOriginOnScreen(windowSystem(), to) : POINT{0, 0};
    LONG dx = a.x - b.x;
    LONG dy = a.y - b.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// The active window is tried first, whatever its place in the list, then the top-level windows
// from the front.
HWND WindowFromPoint(POINT screenPoint) {
    const auto& tops = windowSystem().topLevels();
    HWND hit = nullptr;
    if (WindowRecord* a = findWindow(windowSystem().active())) {
        hit = geometry::deepestAt(windowSystem(), a->handle, screenPoint);
    }
    for (auto it = tops.begin(); hit == nullptr && it != tops.end(); ++it) {
        hit = geometry::deepestAt(windowSystem(), *it, screenPoint);
    }
    return hit;
}

// Looks at direct children only and skips hidden ones. A point outside the client area gives null,
// while a point inside it that no child covers gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    WindowRecord* p = findWindow(parent);
    if (p == nullptr) {
        return nullptr;
    }
    SIZE s = geometry::clientSize(*p);
    if (!rectContains(RECT{0, 0, s.cx, s.cy}, clientPoint.x, clientPoint.y)) {
        return nullptr;
    }
    for (HWND h : p->children) {
        WindowRecord* c = findWindow(h);
        if (c != nullptr && (c->style & WS_VISIBLE) &&
            rectContains(c->rect, clientPoint.x, clientPoint.y)) {
            return h;
        }
    }
    return parent;
}

// The screen is 240 by 320, which the default top-level placement fills below the task bar. Scroll
// bar and caption sizes come from geometry, so they have one definition. An index not listed gives
// 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return 240;
    case SM_CYSCREEN:
        return 320;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return geometry::scrollBarSize;
    case SM_CYCAPTION:
        return geometry::captionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 8;
    default:
        return 0;
    }
}

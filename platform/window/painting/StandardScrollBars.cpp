// A press on an arrow or beside the thumb sends one line or page step at once and
// SB_ENDSCROLL on release; a press on the thumb drags it, sending SB_THUMBTRACK with
// the position under the pointer, then SB_THUMBPOSITION and SB_ENDSCROLL on release.
// The window itself decides what a step means and moves the position with the calls.
#include "platform/window/painting/StandardScrollBars.h"

#include "platform/gdi/RectMath.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>

namespace scrollbars {

namespace {

// Distance from the bar's top or left edge, measured on the bar's long axis as layout() measures
// length: on a vertical bar with top 20, a point at y 55 gives 35.
int along(const Layout& l, POINT windowPoint) {
    return l.vertical ? windowPoint.y - l.bar.top : windowPoint.x - l.bar.left;
}

const ScrollBarModel& model(const WindowRecord& w, int bar) {
    return bar == SB_HORZ ? w.horizontal : w.vertical;
}

} // namespace

// Writable counterpart of model(): SB_HORZ picks the horizontal model and every other value the
// vertical one.
ScrollBarModel& state(WindowRecord& w, int bar) {
    return bar == SB_HORZ ? w.horizontal : w.vertical;
}

Layout layout(const WindowRecord& w, int bar) {
    Layout l;
    l.bar = geometry::scrollBarInWindow(w, bar);
    l.vertical = bar == SB_VERT;
    // Without a bar the other layout fields keep their defaults; partAt() tests the bar rectangle
    // before it uses them.
    if (rectEmpty(l.bar)) {
        return l;
    }
    int length = l.vertical ? rectHeight(l.bar) : rectWidth(l.bar);
    int thickness = l.vertical ? rectWidth(l.bar) : rectHeight(l.bar);
    const ScrollBarModel& s = model(w, bar);
    // Assigns only the base part, so the bar and vertical values set above survive.
    static_cast<ScrollBarLayout&>(l) = s.layout(length, thickness, s.position);
    return l;
}

ScrollBarPart partAt(const Layout& l, POINT p) {
    if (!rectContains(l.bar, p.x, p.y)) {
        return ScrollBarPart::None;
    }
    return scrollBarPartAt(l, along(l, p));
}

namespace {

void sendScroll(HWND window, int bar, WORD code, int pos) {
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The position shares wParam with the code and keeps only its low 16 bits: 70000 arrives as
    // 4464.
    SendMessageW(window, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

POINT windowPoint(WindowSystem& windows, HWND window, POINT screen) {
    POINT o = geometry::windowOriginOnScreen(windows, window);
    return POINT{screen.x - o.x, screen.y - o.y};
}

constexpr int heldThumb = static_cast<int>(ScrollBarPart::Thumb);

} // namespace

// Ending a drag clears only its window and leaves the old bar and part behind, so the window
// comparison is what tells a live drag from a finished one.
bool thumbHeld(WindowSystem& windows, HWND window, int bar) {
    const InputState::ScrollDrag& drag = windows.input().scrollDrag();
    return drag.window == window && drag.bar == bar && drag.part == heldThumb;
}

void beginTracking(WindowSystem& windows, HWND window, int bar, POINT screen) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return;
    }
    Layout l = layout(*w, bar);
    POINT p = windowPoint(windows, window, screen);
    ScrollBarPart part = partAt(l, p);
    if (part == ScrollBarPart::None) {
        return;
    }
    // Recorded before any message goes out, and for arrows and page areas too, because
    // endTracking() needs the window and bar to send SB_ENDSCROLL.
    windows.input().beginScrollDrag(InputState::ScrollDrag{window, bar, static_cast<int>(part)});
    ScrollBarModel& s = state(*w, bar);
    // Indexed by the numeric value of ScrollBarPart, so the order must follow that enum. The zeros
    // are placeholders: None has returned above and Thumb takes the other branch.
    static constexpr WORD codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    if (part == ScrollBarPart::Thumb) {
        s.beginDrag(l, along(l, p));
    } else {
        sendScroll(window, bar, codes[static_cast<int>(part)], s.position);
    }
}

void track(WindowSystem& windows, POINT screen) {
    const InputState::ScrollDrag& drag = windows.input().scrollDrag();
    WindowRecord* w = windows.find(drag.window);
    if (w == nullptr || drag.part != heldThumb) {
        return;
    }
    // Laid out afresh on each move, so a range, page or size the window changed since the last one
    // is taken into account.
    Layout l = layout(*w, drag.bar);
    ScrollBarModel& s = state(*w, drag.bar);
    if (s.dragTo(l, along(l, windowPoint(windows, w->handle, screen)))) {
        sendScroll(w->handle, drag.bar, SB_THUMBTRACK, s.trackPosition);
    }
}

void endTracking(WindowSystem& windows) {
    // A copy, since endScrollDrag() clears the window in the stored drag. Ending it before the
    // sends means thumbHeld() is already false while the window handles SB_THUMBPOSITION.
    InputState::ScrollDrag drag = windows.input().scrollDrag();
    windows.input().endScrollDrag();
    HWND window = drag.window;
    int bar = drag.bar;
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return;
    }
    if (drag.part == heldThumb) {
        sendScroll(window, bar, SB_THUMBPOSITION, state(*w, bar).trackPosition);
    }
    // Looked up again because the SB_THUMBPOSITION handler may have destroyed the window.
    if (windows.find(window) != nullptr) {
        sendScroll(window, bar, SB_ENDSCROLL, 0);
    }
}

} // namespace scrollbars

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

int along(const Layout& l, POINT windowPoint) {
    return l.vertical ? windowPoint.y - l.bar.top : windowPoint.x - l.bar.left;
}

const ScrollBarModel& model(const WindowRecord& w, int bar) {
    return bar == SB_HORZ ? w.horizontal : w.vertical;
}

} // namespace

ScrollBarModel& state(WindowRecord& w, int bar) {
    return bar == SB_HORZ ? w.horizontal : w.vertical;
}

Layout layout(const WindowRecord& w, int bar) {
    Layout l;
    l.bar = geometry::scrollBarInWindow(w, bar);
    l.vertical = bar == SB_VERT;
    if (rectEmpty(l.bar)) {
        return l;
    }
    int length = l.vertical ? rectHeight(l.bar) : rectWidth(l.bar);
    int thickness = l.vertical ? rectWidth(l.bar) : rectHeight(l.bar);
    const ScrollBarModel& s = model(w, bar);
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
    SendMessageW(window, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

POINT windowPoint(HWND window, POINT screen) {
    POINT o = geometry::windowOriginOnScreen(window);
    return POINT{screen.x - o.x, screen.y - o.y};
}

constexpr int heldThumb = static_cast<int>(ScrollBarPart::Thumb);

} // namespace

bool thumbHeld(HWND window, int bar) {
    const InputState::ScrollDrag& drag = windowSystem().input().scrollDrag();
    return drag.window == window && drag.bar == bar && drag.part == heldThumb;
}

void beginTracking(HWND window, int bar, POINT screen) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    Layout l = layout(*w, bar);
    POINT p = windowPoint(window, screen);
    ScrollBarPart part = partAt(l, p);
    if (part == ScrollBarPart::None) {
        return;
    }
    windowSystem().input().beginScrollDrag(
        InputState::ScrollDrag{window, bar, static_cast<int>(part)});
    ScrollBarModel& s = state(*w, bar);
    static constexpr WORD codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    if (part == ScrollBarPart::Thumb) {
        s.beginDrag(l, along(l, p));
    } else {
        sendScroll(window, bar, codes[static_cast<int>(part)], s.position);
    }
}

void track(POINT screen) {
    const InputState::ScrollDrag& drag = windowSystem().input().scrollDrag();
    WindowRecord* w = findWindow(drag.window);
    if (w == nullptr || drag.part != heldThumb) {
        return;
    }
    Layout l = layout(*w, drag.bar);
    ScrollBarModel& s = state(*w, drag.bar);
    if (s.dragTo(l, along(l, windowPoint(w->handle, screen)))) {
        sendScroll(w->handle, drag.bar, SB_THUMBTRACK, s.trackPosition);
    }
}

void endTracking() {
    InputState::ScrollDrag drag = windowSystem().input().scrollDrag();
    windowSystem().input().endScrollDrag();
    HWND window = drag.window;
    int bar = drag.bar;
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    if (drag.part == heldThumb) {
        sendScroll(window, bar, SB_THUMBPOSITION, state(*w, bar).trackPosition);
    }
    if (findWindow(window) != nullptr) {
        sendScroll(window, bar, SB_ENDSCROLL, 0);
    }
}

} // namespace scrollbars

namespace {

bool standardBar(int bar) {
    return bar == SB_VERT || bar == SB_HORZ;
}

void redrawBar(WindowRecord& w, BOOL redraw) {
    if (redraw) {
        w.frameDirty = true;
    }
}

} // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || info == nullptr) {
        return 0;
    }
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessageW(window, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                             reinterpret_cast<LPARAM>(info)));
    }
    if (!standardBar(bar)) {
        return 0;
    }
    int position = scrollbars::state(*w, bar).setInfo(*info);
    redrawBar(*w, redraw);
    return position;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || info == nullptr) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        return SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE
                                                                                          : FALSE;
    }
    if (!standardBar(bar)) {
        return FALSE;
    }
    scrollbars::state(*w, bar).getInfo(*info, scrollbars::thumbHeld(window, bar));
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return 0;
    }
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessageW(window, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    }
    if (!standardBar(bar)) {
        return 0;
    }
    int old = scrollbars::state(*w, bar).setPosition(pos);
    redrawBar(*w, redraw);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return 0;
    }
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessageW(window, SBM_GETPOS, 0, 0));
    }
    return standardBar(bar) ? scrollbars::state(*w, bar).position : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        SendMessageW(window, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
                     static_cast<WPARAM>(minPos), maxPos);
        return TRUE;
    }
    if (!standardBar(bar)) {
        return FALSE;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minPos, int* maxPos) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || minPos == nullptr || maxPos == nullptr) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        SendMessageW(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                     reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    if (!standardBar(bar)) {
        return FALSE;
    }
    *minPos = scrollbars::state(*w, bar).minimum;
    *maxPos = scrollbars::state(*w, bar).maximum;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
    }
    DWORD bits = bar == SB_VERT   ? WS_VSCROLL
                 : bar == SB_HORZ ? WS_HSCROLL
                 : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL)
                                  : 0;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) {
        return TRUE;
    }
    w->style = style;
    return SetWindowPos(window, nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

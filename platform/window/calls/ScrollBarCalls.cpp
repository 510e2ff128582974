// The scroll-bar calls of the public API: a standard bar (SB_VERT, SB_HORZ) keeps its
// model in the window's record; a scroll-bar control (SB_CTL) is asked with its own
// messages. Layout and dragging are StandardScrollBars'.
#include "platform/window/painting/StandardScrollBars.h"

#include "platform/window/table/WindowSystem.h"

namespace {

// SB_CTL and SB_BOTH answer false here, so callers deal with a control before they ask, and this
// test keeps other bar numbers away from scrollbars::state.
bool standardBar(int bar) {
    return bar == SB_VERT || bar == SB_HORZ;
}

// Nothing is drawn here: the flag waits for a later paint, such as BeginPaint, which paints the
// frame when it is set. A false redraw leaves a flag set earlier as it was.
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
    // For SB_CTL the window is the control itself, so its record's bars are left alone and the
    // control's reply is the result.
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
    // The model does not know about dragging, so whether the thumb of this bar is held is looked
    // up and handed in.
    scrollbars::state(*w, bar).getInfo(*info, scrollbars::thumbHeld(windowSystem(), window, bar));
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
    // Zero stands for an unknown bar as well as for a bar at position zero.
    return standardBar(bar) ? scrollbars::state(*w, bar).position : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        // The two limits fill both message parameters, so the wish to redraw has to be told by the
        // choice of message.
        SendMessageW(window, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
                     static_cast<WPARAM>(minPos), maxPos);
        return TRUE;
    }
    if (!standardBar(bar)) {
        return FALSE;
    }
    // The mask names the range alone, so the zeros for page and position are fillers and do not
    // reset the bar. SetScrollInfo returns a position, not success, so its result is dropped.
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
    // SB_BOTH is accepted here, unlike in the calls above. An unknown bar gives no bits, so the
    // style stays equal and the call ends with TRUE below.
    DWORD bits = bar == SB_VERT   ? WS_VSCROLL
                 : bar == SB_HORZ ? WS_HSCROLL
                 : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL)
                                  : 0;
    // With WS_VSCROLL (0x00200000) set, showing SB_BOTH adds 0x00100000 and goes on; showing
    // SB_VERT changes nothing and skips the frame work.
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) {
        return TRUE;
    }
    // The new style must be stored before SetWindowPos, because SWP_FRAMECHANGED has the frame
    // worked out again from it. The other flags make the zero position and size ignored.
    w->style = style;
    return SetWindowPos(window, nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A press on an arrow or beside the thumb sends one line or page step at once and
// SB_ENDSCROLL on release; a press on the thumb drags it, sending SB_THUMBTRACK with
// the position under the pointer, then SB_THUMBPOSITION and SB_ENDSCROLL on release.
// The window itself decides what a step means and moves the position with the calls.
#include "platform/window/StandardScrollBars.h"

#include "platform/gdi/RectMath.h"
#include "platform/window/WindowGeometry.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

namespace scrollbars {

namespace {

// Smallest thumb in pixels; a track shorter than this gets no thumb at all.
constexpr int minimumThumb = 8;

// The last position that still shows a full page: range 0 to 99 with page 10 gives 99 - 9 = 90. A
// page of 0 or 1 leaves maxPos itself. The result is never below minPos, which std::clamp in
// clampPosition relies on.
int maxReachable(const ScrollBarState& s) {
    // The page is unsigned, so it is capped at the largest int before the cast, which could
    // otherwise turn it negative.
    int page = static_cast<int>(std::min<UINT>(s.page, 0x7FFFFFFF));
    return std::max(s.minPos, s.maxPos - std::max(page - 1, 0));
}

void clampPosition(ScrollBarState& s) {
    s.pos = std::clamp(s.pos, s.minPos, maxReachable(s));
}

int along(const Layout& l, POINT windowPoint) {
    return l.vertical ? windowPoint.y - l.bar.top : windowPoint.x - l.bar.left;
}

} // namespace

// Any bar other than SB_HORZ yields the vertical state, so the public calls check standardBar
// first.
ScrollBarState& state(WindowRecord& w, int bar) {
    return bar == SB_HORZ ? w.horizontal : w.vertical;
}

// Worked example for the steps below: a bar 200 long and 16 thick, range 0 to 99, page 10,
// position 45. The arrows take 16 each and leave a track of 168.
Layout layout(const WindowRecord& w, int bar) {
    Layout l{};
    l.bar = geometry::scrollBarInWindow(w, bar);
    l.vertical = bar == SB_VERT;
    if (rectEmpty(l.bar)) {
        return l;
    }
    l.length = l.vertical ? rectHeight(l.bar) : rectWidth(l.bar);
    int thickness = l.vertical ? rectWidth(l.bar) : rectHeight(l.bar);
    // The arrows are square until the bar gets too short, then share it: at length 20 and
    // thickness 16 each is 10 and the track is 0.
    l.arrow = std::min(thickness, l.length / 2);
    int track = l.length - 2 * l.arrow;
    const ScrollBarState& s = bar == SB_HORZ ? w.horizontal : w.vertical;
    // Counted in 64 bits because the difference of two ints can overflow an int.
    long long range = static_cast<long long>(s.maxPos) - s.minPos + 1;
    // With no room for a thumb, or nothing to scroll, thumbLength stays 0 while the arrows keep
    // their length, so partAt still reports presses on them.
    if (track < minimumThumb || s.maxPos <= s.minPos || (s.page > 0 && range <= s.page)) {
        return l;
    }
    // Without a page size the thumb is as long as the bar is thick.
    int thumb = thickness;
    if (s.page > 0) {
        // The thumb takes the page's share of the track: 168 * 10 / 100 = 16.
        thumb = static_cast<int>(track * static_cast<long long>(s.page) / range);
    }
    // The early return above guarantees track >= minimumThumb, which std::clamp needs.
    thumb = std::clamp(thumb, minimumThumb, track);
    int span = maxReachable(s) - s.minPos;
    // Maps the position onto the pixels the thumb can travel: 45 * (168 - 16) / 90 = 76, so
    // thumbStart becomes 16 + 76 = 92. track() does the inverse.
    int offset =
        span > 0
            ? static_cast<int>(static_cast<long long>(s.pos - s.minPos) * (track - thumb) / span)
            : 0;
    l.thumbStart = l.arrow + std::clamp(offset, 0, track - thumb);
    l.thumbLength = thumb;
    return l;
}

// The tests run from the ends inwards, so each one relies on those before it. A part owns its
// first pixel but not the one after its last.
Part partAt(const Layout& l, POINT p) {
    if (!rectContains(l.bar, p.x, p.y)) {
        return None;
    }
    int a = along(l, p);
    if (a < l.arrow) {
        return LineUp;
    }
    if (a >= l.length - l.arrow) {
        return LineDown;
    }
    if (l.thumbLength == 0) {
        return None;
    }
    if (a < l.thumbStart) {
        return PageUp;
    }
    if (a >= l.thumbStart + l.thumbLength) {
        return PageDown;
    }
    return Thumb;
}

namespace {

// Only the low 16 bits of pos fit in the message: 70000 arrives as 4464. GetScrollInfo with
// SIF_TRACKPOS gives the full value during a drag.
void sendScroll(HWND window, int bar, WORD code, int pos) {
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(window, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

POINT windowPoint(HWND window, POINT screen) {
    POINT o = geometry::windowOriginOnScreen(window);
    return POINT{screen.x - o.x, screen.y - o.y};
}

// Distance from the thumb's start to the point where it was pressed. Subtracting it in track()
// keeps the thumb from jumping to the pointer.
int grabOffset = 0;

} // namespace

void beginTracking(HWND window, int bar, POINT screen) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    Layout l = layout(*w, bar);
    POINT p = windowPoint(window, screen);
    Part part = partAt(l, p);
    if (part == None) {
        return;
    }
    // The drag is recorded before any message goes out, because SendMessageW runs the window
    // procedure at once.
    windowSystem().input().beginScrollDrag(InputState::ScrollDrag{window, bar, part});
    ScrollBarState& s = state(*w, bar);
    // Starting from the current position means track() stays silent until the pointer reaches a
    // new one, and a release without movement reports the old position.
    s.trackPos = s.pos;
    // Indexed by Part; the zeros for None and Thumb are not used, as neither reaches the lookup.
    static constexpr WORD codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    if (part == Thumb) {
        grabOffset = along(l, p) - l.thumbStart;
    } else {
        sendScroll(window, bar, codes[part], s.pos);
    }
}

void track(POINT screen) {
    const InputState::ScrollDrag& drag = windowSystem().input().scrollDrag();
    WindowRecord* w = findWindow(drag.window);
    if (w == nullptr || drag.part != Thumb) {
        return;
    }
    // Computed afresh at each move, since the window may have changed its range, page or size
    // while handling the last message.
    Layout l = layout(*w, drag.bar);
    if (l.thumbLength == 0) {
        return;
    }
    ScrollBarState& s = state(*w, drag.bar);
    int travel = l.length - 2 * l.arrow - l.thumbLength;
    int start = std::clamp(along(l, windowPoint(w->handle, screen)) - grabOffset, l.arrow,
                           l.arrow + travel);
    int span = maxReachable(s) - s.minPos;
    // With the example in layout, a thumb start of 92 gives (92 - 16) * 90 / 152 = 45.
    int pos =
        s.minPos + (travel > 0
                        ? static_cast<int>(static_cast<long long>(start - l.arrow) * span / travel)
                        : 0);
    if (pos == s.trackPos) {
        return;
    }
    // Stored before sending so that the window's handler can already read it through
    // GetScrollInfo. The position itself is left for the window to set.
    s.trackPos = pos;
    sendScroll(w->handle, drag.bar, SB_THUMBTRACK, pos);
}

void endTracking() {
    // A copy, since the drag is ended before its values are used.
    InputState::ScrollDrag drag = windowSystem().input().scrollDrag();
    windowSystem().input().endScrollDrag();
    HWND window = drag.window;
    int bar = drag.bar;
    int part = drag.part;
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    if (part == Thumb) {
        sendScroll(window, bar, SB_THUMBPOSITION, state(*w, bar).trackPos);
    }
    // Looked up again because the handler of SB_THUMBPOSITION may have destroyed the window.
    if (findWindow(window) != nullptr) {
        sendScroll(window, bar, SB_ENDSCROLL, 0);
    }
}

} // namespace scrollbars

namespace {

bool standardBar(int bar) {
    return bar == SB_VERT || bar == SB_HORZ;
}

// Nothing is drawn here; the frame is only marked as needing it.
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
    ScrollBarState& s = scrollbars::state(*w, bar);
    // Range, page and position are applied in this order, so the page is capped by the new range
    // and the final clamp sees all three. With range 0 to 99, a page of 200 becomes 100; with page
    // 10, position 95 becomes 90, which is also the value returned.
    if (info->fMask & SIF_RANGE) {
        s.minPos = info->nMin;
        // A maximum below the minimum collapses the range to the single value nMin.
        s.maxPos = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) {
        long long range = static_cast<long long>(s.maxPos) - s.minPos + 1;
        s.page = static_cast<UINT>(std::min<long long>(info->nPage, range));
    }
    if (info->fMask & SIF_POS) {
        s.pos = info->nPos;
    }
    scrollbars::clampPosition(s);
    redrawBar(*w, redraw);
    return s.pos;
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
    const ScrollBarState& s = scrollbars::state(*w, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.minPos;
        info->nMax = s.maxPos;
    }
    if (info->fMask & SIF_PAGE) {
        info->nPage = s.page;
    }
    if (info->fMask & SIF_POS) {
        info->nPos = s.pos;
    }
    if (info->fMask & SIF_TRACKPOS) {
        // trackPos keeps its value after a drag ends, so without a drag in this window the current
        // position is reported instead.
        info->nTrackPos = windowSystem().input().scrollDrag().window == window ? s.trackPos : s.pos;
    }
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
    ScrollBarState& s = scrollbars::state(*w, bar);
    // Returns the position from before the call, unlike SetScrollInfo, which returns the new one.
    int old = s.pos;
    s.pos = pos;
    scrollbars::clampPosition(s);
    redrawBar(*w, redraw);
    return old;
}

// A result of 0 can be a real position or mean a missing window or an unknown bar.
int GetScrollPos(HWND window, int bar) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return 0;
    }
    if (bar == SB_CTL) {
        return static_cast<int>(SendMessageW(window, SBM_GETPOS, 0, 0));
    }
    return standardBar(bar) ? scrollbars::state(*w, bar).pos : 0;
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
    // Going through SetScrollInfo also moves the position back into the new range; the page is
    // kept because only SIF_RANGE is set.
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
    *minPos = scrollbars::state(*w, bar).minPos;
    *maxPos = scrollbars::state(*w, bar).maxPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        // ShowWindow returns the earlier visibility, not success, so its result is dropped.
        return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
    }
    // An unknown bar gives no bits, so the style stays equal and the call returns TRUE without
    // effect.
    DWORD bits = bar == SB_VERT   ? WS_VSCROLL
                 : bar == SB_HORZ ? WS_HSCROLL
                 : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL)
                                  : 0;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) {
        return TRUE;
    }
    // The style must be stored before SetWindowPos, whose SWP_FRAMECHANGED makes the client area
    // be worked out again from it; the other flags keep place, size, z-order and activation.
    w->style = style;
    return SetWindowPos(window, nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

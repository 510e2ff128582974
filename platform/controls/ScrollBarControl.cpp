// Range, page, position and mouse handling of a scroll-bar control. An arrow reports a
// line, the track a page, the dragged thumb its track position and its release the
// thumb position; every action ends with SB_ENDSCROLL. A held arrow or track repeats.
#include "platform/controls/ScrollBarControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/gdi/DrawingBatch.h"

#include <algorithm>

namespace {

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

constexpr UINT_PTR repeatTimer = 1;

struct ScrollBarState {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    Part held = Part::None;
    int trackPosition = 0;
    int grabOffset = 0; // where in the thumb the mouse took it
};

bool vertical(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0;
}

int highestPosition(const ScrollBarState& s) {
    long long top = static_cast<long long>(s.maximum) - std::max<long long>(s.page, 1) + 1;
    return static_cast<int>(std::max<long long>(s.minimum, top));
}

int clampPosition(const ScrollBarState& s, long long p) {
    return static_cast<int>(std::clamp<long long>(p, s.minimum, highestPosition(s)));
}

// The geometry along the bar: arrow length, track start and end, thumb start and size.
struct Layout {
    int length, arrow, trackStart, trackEnd, thumbStart, thumbSize;
};

Layout layout(HWND window, const ScrollBarState& s, int position) {
    RECT r = clientRect(window);
    Layout l{};
    l.length = vertical(window) ? r.bottom : r.right;
    int thickness = vertical(window) ? r.right : r.bottom;
    l.arrow = std::min(thickness, l.length / 2);
    l.trackStart = l.arrow;
    l.trackEnd = l.length - l.arrow;
    int track = std::max(0, l.trackEnd - l.trackStart);
    long long span = static_cast<long long>(s.maximum) - s.minimum + 1;
    l.thumbSize =
        s.page ? static_cast<int>(std::min<long long>(track, track * s.page / std::max(1LL, span)))
               : std::min(track, thickness);
    l.thumbSize = std::min(track, std::max(l.thumbSize, 6));
    long long range = static_cast<long long>(highestPosition(s)) - s.minimum;
    int room = track - l.thumbSize;
    l.thumbStart =
        l.trackStart + (range > 0 ? static_cast<int>((position - s.minimum) * room / range) : 0);
    return l;
}

Part partAt(HWND window, const ScrollBarState& s, int x, int y) {
    Layout l = layout(window, s, s.position);
    int at = vertical(window) ? y : x;
    if (at < 0 || at >= l.length) {
        return Part::None;
    }
    if (at < l.trackStart) {
        return Part::LineUp;
    }
    if (at >= l.trackEnd) {
        return Part::LineDown;
    }
    if (at < l.thumbStart) {
        return Part::PageUp;
    }
    if (at >= l.thumbStart + l.thumbSize) {
        return Part::PageDown;
    }
    return Part::Thumb;
}

void report(HWND window, WORD code, int position) {
    SendMessageW(GetParent(window), vertical(window) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(window));
}

void reportHeld(HWND window, const ScrollBarState& s) {
    switch (s.held) {
    case Part::LineUp:
        report(window, SB_LINEUP, 0);
        break;
    case Part::LineDown:
        report(window, SB_LINEDOWN, 0);
        break;
    case Part::PageUp:
        report(window, SB_PAGEUP, 0);
        break;
    case Part::PageDown:
        report(window, SB_PAGEDOWN, 0);
        break;
    default:
        break;
    }
}

void mouseDown(HWND window, ScrollBarState& s, int x, int y) {
    Part part = partAt(window, s, x, y);
    if (part == Part::None || !IsWindowEnabled(window)) {
        return;
    }
    SetCapture(window);
    s.held = part;
    if (part == Part::Thumb) {
        s.trackPosition = s.position;
        s.grabOffset = (vertical(window) ? y : x) - layout(window, s, s.position).thumbStart;
    } else {
        reportHeld(window, s);
        SetTimer(window, repeatTimer, 400, nullptr);
    }
    repaintNow(window);
}

void drag(HWND window, ScrollBarState& s, int x, int y) {
    Layout l = layout(window, s, s.position);
    int room = l.trackEnd - l.trackStart - l.thumbSize;
    int at = (vertical(window) ? y : x) - s.grabOffset - l.trackStart;
    long long range = static_cast<long long>(highestPosition(s)) - s.minimum;
    int position =
        room > 0
            ? clampPosition(s, s.minimum + (static_cast<long long>(at) * range + room / 2) / room)
            : s.minimum;
    if (position == s.trackPosition) {
        return;
    }
    s.trackPosition = position;
    report(window, SB_THUMBTRACK, position);
    repaintNow(window);
}

void endHold(HWND window, ScrollBarState& s) {
    if (s.held == Part::None) {
        return;
    }
    Part was = s.held;
    s.held = Part::None;
    KillTimer(window, repeatTimer);
    if (was == Part::Thumb) {
        report(window, SB_THUMBPOSITION, s.trackPosition);
    }
    report(window, SB_ENDSCROLL, 0);
    repaintNow(window);
}

// The track, both arrow buttons and the thumb, all in one drawing session.
void paintBar(HWND window, HDC dc, const ScrollBarState& s) {
    RECT all = clientRect(window);
    bool vert = vertical(window), enabled = IsWindowEnabled(window);
    // The parent is asked first: what it runs is not drawing and stays outside the batch.
    HBRUSH background = parentBrush(window, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR);
    DrawingBatch batch(dc);
    FillRect(dc, &all, background);
    int shown = s.held == Part::Thumb ? s.trackPosition : s.position;
    Layout l = layout(window, s, shown);
    auto span = [&](int from, int to) {
        return vert ? RECT{0, from, all.right, to} : RECT{from, 0, to, all.bottom};
    };
    drawArrowButton(dc, span(0, l.arrow), vert ? ArrowDirection::Up : ArrowDirection::Left,
                    s.held == Part::LineUp, enabled);
    drawArrowButton(dc, span(l.trackEnd, l.length),
                    vert ? ArrowDirection::Down : ArrowDirection::Right, s.held == Part::LineDown,
                    enabled);
    if (enabled && l.thumbSize > 0 && highestPosition(s) > s.minimum) {
        RECT thumb = span(l.thumbStart, l.thumbStart + l.thumbSize);
        fillSysColor(dc, thumb, COLOR_BTNFACE);
        drawRaisedFrame(dc, thumb);
    }
}

void paint(HWND window, const ScrollBarState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    paintBar(window, dc, s);
    EndPaint(window, &ps);
}

LRESULT setInfo(HWND window, ScrollBarState& s, BOOL redraw, const SCROLLINFO* info) {
    if (!info) {
        return s.position;
    }
    if (info->fMask & SIF_RANGE) {
        s.minimum = info->nMin;
        s.maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) {
        s.page = std::min<UINT>(
            info->nPage,
            static_cast<UINT>(std::max(0LL, static_cast<long long>(s.maximum) - s.minimum + 1)));
    }
    if (info->fMask & SIF_POS) {
        s.position = info->nPos;
    }
    s.position = clampPosition(s, s.position);
    if (redraw) {
        repaintNow(window);
    }
    return s.position;
}

LRESULT getInfo(const ScrollBarState& s, SCROLLINFO* info) {
    if (!info) {
        return FALSE;
    }
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.minimum;
        info->nMax = s.maximum;
    }
    if (info->fMask & SIF_PAGE) {
        info->nPage = s.page;
    }
    if (info->fMask & SIF_POS) {
        info->nPos = s.position;
    }
    if (info->fMask & SIF_TRACKPOS) {
        info->nTrackPos = s.held == Part::Thumb ? s.trackPosition : s.position;
    }
    return TRUE;
}

LRESULT handle(HWND window, ScrollBarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer =
            sharedMessage<paint>(window, s, {.repaintOnEnable = true}, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case SBM_SETPOS: {
        int previous = s.position;
        s.position = clampPosition(s, static_cast<int>(wParam));
        if (lParam) {
            repaintNow(window);
        }
        return previous;
    }
    case SBM_GETPOS:
        return s.position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_RANGE,
                        static_cast<int>(wParam),
                        static_cast<int>(lParam),
                        0,
                        0,
                        0};
        setInfo(window, s, message == SBM_SETRANGEREDRAW, &info);
        return s.position;
    }
    case SBM_GETRANGE:
        if (auto* lo = reinterpret_cast<int*>(wParam)) {
            *lo = s.minimum;
        }
        if (auto* hi = reinterpret_cast<int*>(lParam)) {
            *hi = s.maximum;
        }
        return 0;
    case SBM_SETSCROLLINFO:
        return setInfo(window, s, static_cast<BOOL>(wParam),
                       reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO:
        return getInfo(s, reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_LBUTTONDOWN:
        mouseDown(window, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (s.held == Part::Thumb) {
            drag(window, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        endHold(window, s);
        return 0;
    case WM_CAPTURECHANGED:
        endHold(window, s);
        return 0;
    case WM_TIMER:
        if (wParam == repeatTimer && s.held != Part::None && s.held != Part::Thumb) {
            SetTimer(window, repeatTimer, 100, nullptr);
            reportHeld(window, s);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerScrollBarClass() {
    registerControlClass(
        WC_SCROLLBARW, controlProcedure<ScrollBarState, handle, createDefaultState<ScrollBarState>,
                                        killControlTimer<repeatTimer>>);
}

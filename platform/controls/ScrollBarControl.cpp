// Range, page, position and mouse handling of a scroll-bar control. An arrow reports a
// line, the track a page, the dragged thumb its track position and its release the
// thumb position; every action ends with SB_ENDSCROLL. A held arrow or track repeats.
#include "platform/controls/ScrollBarControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/HoldRepeat.h"
#include "platform/gdi/DrawingBatch.h"
#include "platform/window/state/ScrollBarModel.h"

namespace {

using Part = ScrollBarPart;

// Turns mouse input on the bar into scroll messages for the parent and draws the bar from its
// model. A press stores the part it hit in held, which then steers dragging, timer repeats, the
// pressed look and the final reports. The control does not move its own position on user input:
// the parent answers a report by setting a new one, which arrives through the SBM messages. Both
// the release of the button and the loss of capture lead to endHold, which acts once per hold.
struct ScrollBarState {
    ScrollBarModel bar;
    Part held = Part::None;
};

// SBS_HORZ is zero, so a horizontal bar is recognised by the absence of SBS_VERT.
bool vertical(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0;
}

// Passes the model the length along the bar first and its thickness second, so the model needs no
// notion of orientation. The position is a parameter because painting during a drag uses the track
// position instead of the settled one.
ScrollBarLayout layout(HWND window, const ScrollBarState& s, int position) {
    RECT r = clientRect(window);
    bool vert = vertical(window);
    return s.bar.layout(vert ? r.bottom : r.right, vert ? r.right : r.bottom, position);
}

int along(HWND window, int x, int y) {
    return vertical(window) ? y : x;
}

// The message has only 16 bits for the position, so 70000 arrives as 4464. A parent with a larger
// range has to ask for the scroll info instead.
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
    ScrollBarLayout l = layout(window, s, s.bar.position);
    Part part = scrollBarPartAt(l, along(window, x, y));
    if (part == Part::None || !IsWindowEnabled(window)) {
        return;
    }
    SetCapture(window);
    // Set after SetCapture, so that a WM_CAPTURECHANGED arriving during that call cannot end the
    // new hold.
    s.held = part;
    if (part == Part::Thumb) {
        // The thumb only notes where the drag began and reports nothing until it moves; arrows and
        // track report at once and then repeat by timer.
        s.bar.beginDrag(l, along(window, x, y));
    } else {
        reportHeld(window, s);
        holdRepeat::begin(window);
    }
    repaintNow(window);
}

// The layout is taken at the settled position, not the track position, so each move is measured
// against the same thumb place while the parent leaves the position alone. When dragTo returns
// false, nothing is reported or repainted.
void drag(HWND window, ScrollBarState& s, int x, int y) {
    if (!s.bar.dragTo(layout(window, s, s.bar.position), along(window, x, y))) {
        return;
    }
    report(window, SB_THUMBTRACK, s.bar.trackPosition);
    repaintNow(window);
}

void endHold(HWND window, ScrollBarState& s) {
    if (s.held == Part::None) {
        return;
    }
    Part was = s.held;
    // Cleared before anything is sent, so a nested WM_CAPTURECHANGED finds no hold and
    // SB_ENDSCROLL is not reported twice. The copy in was still tells whether a thumb position is
    // due.
    s.held = Part::None;
    holdRepeat::end(window);
    if (was == Part::Thumb) {
        report(window, SB_THUMBPOSITION, s.bar.trackPosition);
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
    // During a drag the thumb is drawn at the track position, even if the parent does not update
    // the settled position until the release.
    int shown = s.held == Part::Thumb ? s.bar.trackPosition : s.bar.position;
    ScrollBarLayout l = layout(window, s, shown);
    int trackEnd = l.length - l.arrow;
    // Maps a stretch along the bar to a rectangle across its full thickness. With a vertical
    // length of 100 and arrows of 16, the buttons cover 0 to 16 and 84 to 100.
    auto span = [&](int from, int to) {
        return vert ? RECT{0, from, all.right, to} : RECT{from, 0, to, all.bottom};
    };
    drawArrowButton(dc, span(0, l.arrow), vert ? ArrowDirection::Up : ArrowDirection::Left,
                    s.held == Part::LineUp, enabled);
    drawArrowButton(dc, span(trackEnd, l.length),
                    vert ? ArrowDirection::Down : ArrowDirection::Right, s.held == Part::LineDown,
                    enabled);
    // A disabled bar, or one whose layout leaves no room for a thumb, shows only the track and
    // arrows.
    if (enabled && l.thumbLength > 0) {
        RECT thumb = span(l.thumbStart, l.thumbStart + l.thumbLength);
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

// Returns the position held after the update; null info changes nothing and just reads it.
LRESULT setInfo(HWND window, ScrollBarState& s, BOOL redraw, const SCROLLINFO* info) {
    if (!info) {
        return s.bar.position;
    }
    s.bar.setInfo(*info);
    if (redraw) {
        repaintNow(window);
    }
    return s.bar.position;
}

LRESULT getInfo(const ScrollBarState& s, SCROLLINFO* info) {
    if (!info) {
        return FALSE;
    }
    // The flag tells the model whether the thumb is being dragged at this moment.
    s.bar.getInfo(*info, s.held == Part::Thumb);
    return TRUE;
}

LRESULT handle(HWND window, ScrollBarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer =
            sharedMessage<paint>(window, s, {.repaintOnEnable = true}, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case SBM_SETPOS: {
        int previous = s.bar.setPosition(static_cast<int>(wParam));
        if (lParam) {
            repaintNow(window);
        }
        return previous;
    }
    case SBM_GETPOS:
        return s.bar.position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // The mask names only the range, so the zeros for page and position are fillers.
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_RANGE,
                        static_cast<int>(wParam),
                        static_cast<int>(lParam),
                        0,
                        0,
                        0};
        return setInfo(window, s, message == SBM_SETRANGEREDRAW, &info);
    }
    case SBM_GETRANGE:
        if (auto* lo = reinterpret_cast<int*>(wParam)) {
            *lo = s.bar.minimum;
        }
        if (auto* hi = reinterpret_cast<int*>(lParam)) {
            *hi = s.bar.maximum;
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
        // ReleaseCapture can send WM_CAPTURECHANGED and so end the hold within the call. The
        // endHold below then returns at once, but still ends a hold whose capture was not with
        // this window.
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        endHold(window, s);
        return 0;
    case WM_CAPTURECHANGED:
        endHold(window, s);
        return 0;
    case WM_TIMER:
        // Only arrows and track repeat. A tick that arrives after the hold has ended is ignored.
        if (wParam == holdRepeat::timer && s.held != Part::None && s.held != Part::Thumb) {
            holdRepeat::repeat(window);
            reportHeld(window, s);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerScrollBarClass() {
    // The state maker is spelled out because template arguments go by position and the timer's
    // comes after it.
    registerControlClass(
        WC_SCROLLBARW, controlProcedure<ScrollBarState, handle, createDefaultState<ScrollBarState>,
                                        killControlTimer<holdRepeat::timer>>);
}

// Range, position and acceleration of the up-down arrows, the held-arrow repeat, the Up
// and Down keys (its own and its buddy's), the focus mark and the painting. The up (or
// right) arrow moves toward the range's upper end, whichever way round the range was
// given; a held arrow repeats on a timer, with steps from the acceleration table as the
// seconds pass.
#include "platform/controls/UpDownControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/HoldRepeat.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

enum class Arrow { None, Up, Down };

struct UpDownState {
    int low = 100; // the handheld's default range runs from 100 down to 0
    int high = 0;
    int position = 0;
    std::vector<UDACCEL> accel{{0, 1}};
    HWND buddy = nullptr; // the box whose Up and Down keys step the arrows
    bool focused = false;
    Arrow held = Arrow::None; // the arrow the mouse went down on
    bool showPressed = false; // false while the held mouse is off its arrow
    std::chrono::steady_clock::time_point heldSince;
};

bool horizontal(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & UDS_HORZ) != 0;
}

int clampToRange(const UpDownState& s, long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::min(s.low, s.high), std::max(s.low, s.high)));
}

// The rectangles of the increasing (up or right) and decreasing arrows.
RECT arrowRect(HWND window, Arrow arrow) {
    RECT r = clientRect(window);
    if (horizontal(window)) {
        int mid = (r.left + r.right) / 2;
        return arrow == Arrow::Up ? RECT{mid, r.top, r.right, r.bottom}
                                  : RECT{r.left, r.top, mid, r.bottom};
    }
    int mid = (r.top + r.bottom) / 2;
    return arrow == Arrow::Up ? RECT{r.left, r.top, r.right, mid}
                              : RECT{r.left, mid, r.right, r.bottom};
}

Arrow arrowAt(HWND window, int x, int y) {
    if (pointInRect(arrowRect(window, Arrow::Up), x, y)) {
        return Arrow::Up;
    }
    if (pointInRect(arrowRect(window, Arrow::Down), x, y)) {
        return Arrow::Down;
    }
    return Arrow::None;
}

void report(HWND window, const UpDownState& s, WORD code) {
    HWND parent = GetParent(window);
    UINT message = horizontal(window) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(parent, message, MAKEWPARAM(code, static_cast<WORD>(s.position)),
                 reinterpret_cast<LPARAM>(window));
}

// The step of a single press: the acceleration table's first.
int firstIncrement(const UpDownState& s) {
    return s.accel.empty() ? 1 : static_cast<int>(std::max<UINT>(s.accel.front().nInc, 1));
}

// The step for an arrow held this long: the last table entry whose time has come.
int currentIncrement(const UpDownState& s) {
    auto held = std::chrono::steady_clock::now() - s.heldSince;
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(held).count();
    UINT inc = s.accel.empty() ? 1 : s.accel.front().nInc;
    for (const UDACCEL& a : s.accel) {
        if (a.nSec <= seconds) {
            inc = a.nInc;
        }
    }
    return static_cast<int>(std::max<UINT>(inc, 1));
}

void step(HWND window, UpDownState& s, Arrow arrow, int increment) {
    int towardHigh = s.high >= s.low ? 1 : -1;
    int direction = arrow == Arrow::Up ? towardHigh : -towardHigh;
    long long next =
        static_cast<long long>(s.position) + static_cast<long long>(direction) * increment;
    bool wrap = (GetWindowLongW(window, GWL_STYLE) & UDS_WRAP) != 0;
    int lo = std::min(s.low, s.high), hi = std::max(s.low, s.high);
    if (wrap && next > hi) {
        next = lo;
    } else if (wrap && next < lo) {
        next = hi;
    }
    s.position = clampToRange(s, next);
    report(window, s, SB_THUMBPOSITION);
}

void mouseDown(HWND window, UpDownState& s, LPARAM lParam) {
    Arrow arrow = arrowAt(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (arrow == Arrow::None || !IsWindowEnabled(window)) {
        return;
    }
    SetCapture(window);
    s.held = arrow;
    s.showPressed = true;
    s.heldSince = std::chrono::steady_clock::now();
    repaintNow(window);
    step(window, s, arrow, firstIncrement(s));
    holdRepeat::begin(window);
}

// Ends a hold: by the release of the button, or when another window took the capture.
void endHold(HWND window, UpDownState& s) {
    if (s.held == Arrow::None) {
        return;
    }
    s.held = Arrow::None;
    s.showPressed = false;
    holdRepeat::end(window);
    repaintNow(window);
    report(window, s, SB_ENDSCROLL);
}

void mouseMove(HWND window, UpDownState& s, LPARAM lParam) {
    if (s.held == Arrow::None) {
        return;
    }
    bool over = arrowAt(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) == s.held;
    if (over != s.showPressed) {
        s.showPressed = over;
        repaintNow(window);
    }
}

void timerTick(HWND window, UpDownState& s) {
    if (s.held == Arrow::None) {
        holdRepeat::end(window);
        return;
    }
    holdRepeat::repeat(window);
    if (s.showPressed) {
        step(window, s, s.held, currentIncrement(s));
    }
}

// Up and Down step the arrows as a press on them does, from the focused arrows or from
// their buddy (the dialog-style keys pass the buddy's on); the release ends the scroll.
void keyDown(HWND window, UpDownState& s, WPARAM key) {
    if ((key != VK_UP && key != VK_DOWN) || !IsWindowEnabled(window) || s.held != Arrow::None) {
        return;
    }
    step(window, s, key == VK_UP ? Arrow::Up : Arrow::Down, firstIncrement(s));
}

void keyUp(HWND window, const UpDownState& s, WPARAM key) {
    if ((key == VK_UP || key == VK_DOWN) && s.held == Arrow::None) {
        report(window, s, SB_ENDSCROLL);
    }
}

// With the focus, one dotted frame round both arrows, on the outer line of their raised
// edges: a face is too small for a frame of its own that keeps clear of its triangle,
// and the glyphs must stay as easy to read as without the focus.
void paintFocus(HWND window, HDC dc) {
    RECT ring = clientRect(window);
    if (ring.right - ring.left >= 3 && ring.bottom - ring.top >= 3) {
        DrawFocusRect(dc, &ring);
    }
}

void paint(HWND window, const UpDownState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    bool horz = horizontal(window), enabled = IsWindowEnabled(window);
    drawArrowButton(dc, arrowRect(window, Arrow::Up),
                    horz ? ArrowDirection::Right : ArrowDirection::Up,
                    s.showPressed && s.held == Arrow::Up, enabled);
    drawArrowButton(dc, arrowRect(window, Arrow::Down),
                    horz ? ArrowDirection::Left : ArrowDirection::Down,
                    s.showPressed && s.held == Arrow::Down, enabled);
    if (s.focused && focusCuesShown(window)) {
        paintFocus(window, dc);
    }
    EndPaint(window, &ps);
}

// The arrows take the window created just before them as their buddy, as the handheld's
// auto-buddy style does: a count box and its arrows are made one after the other.
void create(HWND window, LPARAM) {
    UpDownState* s = createControlState<UpDownState>(window);
    if (GetParent(window) != nullptr) {
        s->buddy = GetWindow(window, GW_HWNDPREV);
    }
}

LRESULT setPosition(HWND window, UpDownState& s, long long value) {
    int previous = s.position;
    s.position = clampToRange(s, value);
    (void)window; // the arrows look the same at every position
    return previous;
}

LRESULT setAccel(UpDownState& s, WPARAM count, LPARAM table) {
    auto* entries = reinterpret_cast<const UDACCEL*>(table);
    if (!entries || count == 0 || count > 1024) {
        return FALSE;
    }
    s.accel.assign(entries, entries + count);
    return TRUE;
}

LRESULT getAccel(const UpDownState& s, WPARAM count, LPARAM table) {
    auto* out = reinterpret_cast<UDACCEL*>(table);
    if (out) {
        std::copy_n(s.accel.begin(), std::min<std::size_t>(count, s.accel.size()), out);
    }
    return static_cast<LRESULT>(s.accel.size());
}

LRESULT getRange32(const UpDownState& s, WPARAM lowOut, LPARAM highOut) {
    if (auto* low = reinterpret_cast<int*>(lowOut)) {
        *low = s.low;
    }
    if (auto* high = reinterpret_cast<int*>(highOut)) {
        *high = s.high;
    }
    return 0;
}

LRESULT setRange(UpDownState& s, int low, int high) {
    s.low = low;
    s.high = high;
    s.position = clampToRange(s, s.position);
    return 0;
}

LRESULT handle(HWND window, UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer =
            sharedMessage<paint>(window, s, {.repaintOnEnable = true}, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case UDM_SETRANGE: // the low word is the upper end
        return setRange(s, static_cast<short>(HIWORD(lParam)), static_cast<short>(LOWORD(lParam)));
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(s.high), static_cast<WORD>(s.low));
    case UDM_SETRANGE32:
        return setRange(s, static_cast<int>(wParam), static_cast<int>(lParam));
    case UDM_GETRANGE32:
        return getRange32(s, wParam, lParam);
    case UDM_SETPOS:
        return setPosition(window, s, static_cast<short>(LOWORD(lParam)));
    case UDM_SETPOS32:
        return setPosition(window, s, static_cast<int>(lParam));
    case UDM_GETPOS:
        return MAKELONG(static_cast<WORD>(s.position), 0);
    case UDM_GETPOS32:
        if (auto* failed = reinterpret_cast<BOOL*>(lParam)) {
            *failed = FALSE;
        }
        return s.position;
    case UDM_SETACCEL:
        return setAccel(s, wParam, lParam);
    case UDM_GETACCEL:
        return getAccel(s, wParam, lParam);
    case WM_LBUTTONDOWN:
        mouseDown(window, s, lParam);
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(window, s, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            ReleaseCapture(); // WM_CAPTURECHANGED ends the hold
        }
        endHold(window, s);
        return 0;
    case WM_CAPTURECHANGED:
        endHold(window, s);
        return 0;
    case WM_TIMER:
        if (wParam == holdRepeat::timer) {
            timerTick(window, s);
        }
        return 0;
    case WM_KEYDOWN:
        keyDown(window, s, wParam);
        return 0;
    case WM_KEYUP:
        keyUp(window, s, wParam);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = message == WM_SETFOCUS;
        repaintNow(window);
        return 0;
    case WM_UPDATEUISTATE: // the focus mark comes or goes
        if (s.focused) {
            repaintNow(window);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    case UDM_SETBUDDY: {
        HWND previous = s.buddy;
        s.buddy = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(IsWindow(s.buddy) ? s.buddy : nullptr);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerUpDownClass() {
    registerControlClass(
        UPDOWN_CLASSW,
        controlProcedure<UpDownState, handle, create, killControlTimer<holdRepeat::timer>>);
}

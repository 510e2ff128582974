// Input is queued raw and cooked only when the program asks for the next message, so
// hit-testing, focus and capture are decided against the windows as they are then,
// not as they were when the event arrived. Events for a window that is gone vanish.
#include "platform/window/input/InputRouter.h"

#include "platform/gdi/RectMath.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"
#include "platform/window/input/FocusControl.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/painting/StandardScrollBars.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <chrono>
#include <cstdlib>

namespace input {

namespace {

// The two limits are tested differently in doubleClick: the time must be strictly under 500 ms,
// while the distance is inclusive on each axis, so a second press 4 pixels right and 4 down still
// pairs and one 5 pixels right does not.
constexpr int doubleClickMs = 500;
constexpr int doubleClickDistance = 4;

// A handle passes only while its record is in the table and has no parent. The Exposed and Moved
// branches of cook dereference the record of raw.top without a test of their own and rely on this
// one.
bool liveTop(WindowSystem& windows, HWND top) {
    WindowRecord* t = windows.find(top);
    return t != nullptr && t->parent == nullptr;
}

WPARAM buttonFlag(int button) {
    return button == 1 ? MK_LBUTTON : button == 2 ? MK_RBUTTON : button == 3 ? MK_MBUTTON : 0;
}

// The casts keep the low 16 bits, so x = -5 travels as 0xFFFB and the receiver has to sign-extend
// it.
LPARAM packPoint(LONG x, LONG y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

MSG message(WindowSystem& windows, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return windows.stamped(hwnd, msg, wParam, lParam);
}

struct Hit {
    HWND window = nullptr;
    LRESULT code = HTNOWHERE;
};

// A live capture window wins outright and is not asked. Otherwise the search starts at the deepest
// window under the point and climbs through the parents for as long as the answer is
// HTTRANSPARENT.
Hit hitTest(WindowSystem& windows, HWND top, POINT screen) {
    if (windows.find(windows.capture()) != nullptr) {
        return Hit{windows.capture(), HTCLIENT};
    }
    HWND h = geometry::deepestAt(windows, top, screen);
    while (h != nullptr) {
        LRESULT code = SendMessageW(h, WM_NCHITTEST, 0, packPoint(screen.x, screen.y));
        if (code != HTTRANSPARENT) {
            // The window procedure may have destroyed its own window while answering, so the
            // handle is looked up again; a null window tells the caller that nothing was hit.
            return Hit{windows.find(h) ? h : nullptr, code};
        }
        WindowRecord* w = windows.find(h);
        h = w == nullptr ? nullptr : w->parent;
    }
    return Hit{};
}

// The button must be 1 to 3, which cookButton checks first. The bool picks the column: button 2,
// down, in the client area reads row 1, column 1, WM_RBUTTONDOWN. The middle button on a frame
// gives 0, meaning no message.
UINT buttonMessage(int button, bool down, bool client) {
    static constexpr UINT clientMessages[3][2] = {{WM_LBUTTONUP, WM_LBUTTONDOWN},
                                                  {WM_RBUTTONUP, WM_RBUTTONDOWN},
                                                  {WM_MBUTTONUP, WM_MBUTTONDOWN}};
    static constexpr UINT frameMessages[3][2] = {
        {WM_NCLBUTTONUP, WM_NCLBUTTONDOWN}, {WM_NCRBUTTONUP, WM_NCRBUTTONDOWN}, {0, 0}};
    return client ? clientMessages[button - 1][down] : frameMessages[button - 1][down];
}

// Turns a press into a double click when the class asks for them and the press repeats
// the last one closely enough in time and place.
UINT doubleClick(WindowSystem& windows, HWND target, UINT msg, POINT screen) {
    InputState& in = windows.input();
    const InputState::Press& last = in.lastPress();
    WindowRecord* w = windows.find(target);
    auto now = std::chrono::steady_clock::now();
    // Comparing the message as well as the window keeps a left press from pairing with a right
    // one, and a press on the frame from pairing with one in the client area.
    bool repeat = last.window == target && last.message == msg &&
                  now - last.time < std::chrono::milliseconds(doubleClickMs) &&
                  std::abs(screen.x - last.point.x) <= doubleClickDistance &&
                  std::abs(screen.y - last.point.y) <= doubleClickDistance;
    bool wants = w != nullptr && (w->windowClass->info.style & CS_DBLCLKS);
    if (repeat && wants) {
        // Without this a third quick press would count as another double click; now it is a plain
        // press that can start a new pair.
        in.forgetPress();
        // Each double-click message lies two above its press, for client and frame messages alike:
        // 0x0201 becomes 0x0203, and 0x00A1 becomes 0x00A3.
        return msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    in.notePress(InputState::Press{target, msg, screen, now});
    return msg;
}

POINT screenPoint(WindowSystem& windows, HWND top, int x, int y) {
    POINT o = geometry::clientOriginOnScreen(windows, top);
    return POINT{o.x + x, o.y + y};
}

void cookButton(WindowSystem& windows, const RawInput& raw) {
    if (raw.button < 1 || raw.button > 3) {
        return;
    }
    InputState& in = windows.input();
    POINT screen = screenPoint(windows, raw.top, raw.x, raw.y);
    // Pointer and button state are recorded before the early returns below, so they stay right
    // even when the event makes no message, as over a disabled window.
    in.setPointer(screen);
    in.setButton(buttonFlag(raw.button), raw.down);
    // A scroll bar drag swallows every button event; only the release of button 1 ends it.
    if (in.scrollDrag().window != nullptr) {
        if (!raw.down && raw.button == 1) {
            scrollbars::endTracking(windows);
        }
        return;
    }
    // Activation comes before the hit test because it sends messages whose handlers may rearrange
    // windows. While a window holds the capture, a press activates nothing.
    if (raw.down && windows.active() != raw.top && windows.capture() == nullptr) {
        focus::activate(windows, raw.top, WA_CLICKACTIVE);
    }
    Hit hit = hitTest(windows, raw.top, screen);
    if (hit.window == nullptr || !focus::enabledChain(windows, hit.window)) {
        return;
    }
    bool client = hit.code == HTCLIENT;
    UINT msg = buttonMessage(raw.button, raw.down, client);
    if (msg == 0) {
        return;
    }
    // Only a press in a client area moves the focus. The focus messages run program code that may
    // destroy the target, hence the second lookup before anything is queued for it.
    if (raw.down && client && windows.focus() != hit.window) {
        SetFocus(hit.window);
        if (windows.find(hit.window) == nullptr) {
            return;
        }
    }
    // This comes after the checks that can drop the press, so a press that was never delivered
    // cannot become the first half of a double click.
    if (raw.down) {
        msg = doubleClick(windows, hit.window, msg, screen);
    }
    // Frame messages carry the hit code and screen coordinates; client messages carry key flags
    // and client coordinates. With the client origin at (100, 50), screen point (130, 90) is sent
    // as (30, 40).
    if (!client) {
        windows.queue().pushReady(message(windows, hit.window, msg, static_cast<WPARAM>(hit.code),
                                          packPoint(screen.x, screen.y)));
        return;
    }
    POINT o = geometry::clientOriginOnScreen(windows, hit.window);
    windows.queue().pushReady(message(windows, hit.window, msg,
                                      in.buttons() | modifierFlags(windows),
                                      packPoint(screen.x - o.x, screen.y - o.y)));
}

void cookMove(WindowSystem& windows, const RawInput& raw) {
    InputState& in = windows.input();
    POINT screen = screenPoint(windows, raw.top, raw.x, raw.y);
    in.setPointer(screen);
    // During a scroll bar drag the moves feed the thumb and no window gets a mouse message.
    if (in.scrollDrag().window != nullptr) {
        scrollbars::track(windows, screen);
        return;
    }
    Hit hit = hitTest(windows, raw.top, screen);
    if (hit.window == nullptr || !focus::enabledChain(windows, hit.window)) {
        return;
    }
    if (hit.code != HTCLIENT) {
        windows.queue().pushReady(message(windows, hit.window, WM_NCMOUSEMOVE,
                                          static_cast<WPARAM>(hit.code),
                                          packPoint(screen.x, screen.y)));
        return;
    }
    POINT o = geometry::clientOriginOnScreen(windows, hit.window);
    // Shift and Control count when either the event itself or the key table reports them; the mask
    // drops all other bits of keyState.
    WPARAM keys = in.buttons() | (raw.keyState & (MK_SHIFT | MK_CONTROL)) | modifierFlags(windows);
    windows.queue().pushReady(message(windows, hit.window, WM_MOUSEMOVE, keys,
                                      packPoint(screen.x - o.x, screen.y - o.y)));
}

// Keys and text go to the focus window when it lies in this top-level window, else to
// the top-level window itself.
HWND keyTarget(WindowSystem& windows, HWND top) {
    HWND f = windows.focus();
    if (f != nullptr && geometry::topLevelOf(windows, f) == top) {
        return f;
    }
    return top;
}

// The wheel scrolls what lies under the pointer, as desktop programs do, and moves no
// focus; over no window of ours it goes to the top-level window.
void cookWheel(WindowSystem& windows, const RawInput& raw) {
    POINT screen = screenPoint(windows, raw.top, raw.x, raw.y);
    windows.input().setPointer(screen);
    HWND target = hitTest(windows, raw.top, screen).window;
    if (target == nullptr) {
        target = raw.top;
    }
    if (!focus::enabledChain(windows, target)) {
        return;
    }
    // The flags go in the low word and the signed delta in the high word, where -120 becomes
    // 0xFF88. Unlike WM_MOUSEMOVE, the point stays in screen coordinates.
    WPARAM keys = windows.input().buttons() | modifierFlags(windows);
    windows.queue().pushReady(
        message(windows, target, WM_MOUSEWHEEL,
                MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(raw.delta)),
                packPoint(screen.x, screen.y)));
}

void cookKey(WindowSystem& windows, const RawInput& raw) {
    if (raw.key == 0 || raw.key > 0xFF) {
        return;
    }
    InputState& in = windows.input();
    // This must be read before setKey overwrites it; bit 0x80 means the key is down, and it tells
    // a first press from an auto-repeat.
    bool wasDown = (in.key(raw.key) & 0x80) != 0;
    in.setKey(raw.key, raw.down);
    // The sided keys also set the general code, since modifierFlags looks only at VK_SHIFT and
    // VK_CONTROL.
    if (raw.key == VK_LSHIFT || raw.key == VK_RSHIFT) {
        in.setKey(VK_SHIFT, raw.down);
    }
    if (raw.key == VK_LCONTROL || raw.key == VK_RCONTROL) {
        in.setKey(VK_CONTROL, raw.down);
    }
    // Only the first press toggles; otherwise a held Caps Lock would flip with each repeat.
    if (raw.down && !wasDown && (raw.key == VK_CAPITAL || raw.key == VK_NUMLOCK)) {
        in.toggleKey(raw.key);
    }
    HWND target = keyTarget(windows, raw.top);
    if (!focus::enabledChain(windows, target)) {
        return;
    }
    // The low word is a repeat count of 1, bit 30 says the key was down before and bit 31 that it
    // is being released. A first press gives 1, a repeat 0x40000001 and a release 0xC0000001,
    // before the translation flag is added.
    LPARAM lParam = 1;
    if (!raw.down) {
        lParam |= LPARAM(3) << 30;
    } else if (wasDown) {
        lParam |= LPARAM(1) << 30;
    }
    if (!raw.translate) {
        lParam |= noTranslationFlag;
    }
    windows.queue().pushReady(
        message(windows, target, raw.down ? WM_KEYDOWN : WM_KEYUP, raw.key, lParam));
}

void cookChar(WindowSystem& windows, const RawInput& raw) {
    HWND target = keyTarget(windows, raw.top);
    if (raw.ch == 0 || !focus::enabledChain(windows, target)) {
        return;
    }
    windows.queue().pushReady(message(windows, target, WM_CHAR, raw.ch, 1));
}

// The event gives the place of the client area, while the record keeps the outer rectangle. If the
// client area starts at (4, 23) inside the window, a report of (104, 123) puts the window at (100,
// 100). An unchanged place sends no WM_MOVE.
void cookMoved(WindowSystem& windows, const RawInput& raw) {
    WindowRecord* t = windows.find(raw.top);
    RECT in = geometry::clientInWindow(*t);
    LONG left = raw.x - in.left;
    LONG top = raw.y - in.top;
    if (left == t->rect.left && top == t->rect.top) {
        return;
    }
    t->rect = rectOffsetTo(t->rect, left, top);
    SendMessageW(raw.top, WM_MOVE, 0, packPoint(raw.x, raw.y));
}

} // namespace

WPARAM modifierFlags(WindowSystem& windows) {
    const InputState& in = windows.input();
    WPARAM flags = 0;
    if (in.key(VK_SHIFT) & 0x80) {
        flags |= MK_SHIFT;
    }
    if (in.key(VK_CONTROL) & 0x80) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// Ended is handled first because it needs no live window; other events for a window that is gone
// stop at liveTop. Most branches queue messages, but activation, destruction and moves call into
// window procedures at once, so handles must be looked up again after them.
void cook(WindowSystem& windows, const RawInput& raw) {
    if (raw.kind == RawInput::Kind::Ended) {
        // Ends the loop as PostQuitMessage(0) would; no window is told.
        PostQuitMessage(0);
        return;
    }
    if (!liveTop(windows, raw.top)) {
        return;
    }
    windows.input().setTime(
        static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count()));
    switch (raw.kind) {
    case RawInput::Kind::Button:
        return cookButton(windows, raw);
    case RawInput::Kind::Move:
        return cookMove(windows, raw);
    case RawInput::Kind::Wheel:
        return cookWheel(windows, raw);
    case RawInput::Kind::Key:
        return cookKey(windows, raw);
    case RawInput::Kind::Char:
        return cookChar(windows, raw);
    // Close only queues WM_CLOSE, which leaves the decision to the window procedure; Destroyed
    // takes the window down immediately.
    case RawInput::Kind::Close:
        windows.queue().pushReady(message(windows, raw.top, WM_CLOSE, 0, 0));
        return;
    case RawInput::Kind::Destroyed:
        DestroyWindow(raw.top);
        return;
    case RawInput::Kind::Activate:
        if (raw.down) {
            focus::activate(windows, raw.top, WA_ACTIVE);
        } else {
            focus::deactivate(windows, raw.top);
        }
        return;
    // The image still holds the right pixels, so an expose marks all of it for presenting and asks
    // no window to paint.
    case RawInput::Kind::Exposed: {
        SIZE s = geometry::imageSize(*windows.find(raw.top));
        presenting::noteDrawn(windows, raw.top, RECT{0, 0, s.cx, s.cy});
        return;
    }
    case RawInput::Kind::Moved:
        return cookMoved(windows, raw);
    case RawInput::Kind::Ended:
        return;
    }
}

} // namespace input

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

constexpr int doubleClickMs = 500;
constexpr int doubleClickDistance = 4;

bool liveTop(HWND top) {
    WindowRecord* t = findWindow(top);
    return t != nullptr && t->parent == nullptr;
}

WPARAM buttonFlag(int button) {
    return button == 1 ? MK_LBUTTON : button == 2 ? MK_RBUTTON : button == 3 ? MK_MBUTTON : 0;
}

LPARAM packPoint(LONG x, LONG y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

MSG message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return windowSystem().stamped(hwnd, msg, wParam, lParam);
}

struct Hit {
    HWND window = nullptr;
    LRESULT code = HTNOWHERE;
};

Hit hitTest(HWND top, POINT screen) {
    WindowSystem& ws = windowSystem();
    if (findWindow(ws.capture()) != nullptr) {
        return Hit{ws.capture(), HTCLIENT};
    }
    HWND h = geometry::deepestAt(top, screen);
    while (h != nullptr) {
        LRESULT code = SendMessageW(h, WM_NCHITTEST, 0, packPoint(screen.x, screen.y));
        if (code != HTTRANSPARENT) {
            return Hit{findWindow(h) ? h : nullptr, code};
        }
        WindowRecord* w = findWindow(h);
        h = w == nullptr ? nullptr : w->parent;
    }
    return Hit{};
}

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
UINT doubleClick(HWND target, UINT msg, POINT screen) {
    InputState& in = windowSystem().input();
    const InputState::Press& last = in.lastPress();
    WindowRecord* w = findWindow(target);
    auto now = std::chrono::steady_clock::now();
    bool repeat = last.window == target && last.message == msg &&
                  now - last.time < std::chrono::milliseconds(doubleClickMs) &&
                  std::abs(screen.x - last.point.x) <= doubleClickDistance &&
                  std::abs(screen.y - last.point.y) <= doubleClickDistance;
    bool wants = w != nullptr && (w->windowClass->info.style & CS_DBLCLKS);
    if (repeat && wants) {
        in.forgetPress();
        return msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    in.notePress(InputState::Press{target, msg, screen, now});
    return msg;
}

POINT screenPoint(HWND top, int x, int y) {
    POINT o = geometry::clientOriginOnScreen(top);
    return POINT{o.x + x, o.y + y};
}

void cookButton(const RawInput& raw) {
    if (raw.button < 1 || raw.button > 3) {
        return;
    }
    InputState& in = windowSystem().input();
    POINT screen = screenPoint(raw.top, raw.x, raw.y);
    in.setPointer(screen);
    in.setButton(buttonFlag(raw.button), raw.down);
    if (in.scrollDrag().window != nullptr) {
        if (!raw.down && raw.button == 1) {
            scrollbars::endTracking();
        }
        return;
    }
    if (raw.down && windowSystem().active() != raw.top && windowSystem().capture() == nullptr) {
        focus::activate(raw.top, WA_CLICKACTIVE);
    }
    Hit hit = hitTest(raw.top, screen);
    if (hit.window == nullptr || !focus::enabledChain(hit.window)) {
        return;
    }
    bool client = hit.code == HTCLIENT;
    UINT msg = buttonMessage(raw.button, raw.down, client);
    if (msg == 0) {
        return;
    }
    if (raw.down && client && windowSystem().focus() != hit.window) {
        SetFocus(hit.window);
        if (findWindow(hit.window) == nullptr) {
            return;
        }
    }
    if (raw.down) {
        msg = doubleClick(hit.window, msg, screen);
    }
    if (!client) {
        windowSystem().queue().pushReady(
            message(hit.window, msg, static_cast<WPARAM>(hit.code), packPoint(screen.x, screen.y)));
        return;
    }
    POINT o = geometry::clientOriginOnScreen(hit.window);
    windowSystem().queue().pushReady(message(hit.window, msg, in.buttons() | modifierFlags(),
                                             packPoint(screen.x - o.x, screen.y - o.y)));
}

void cookMove(const RawInput& raw) {
    InputState& in = windowSystem().input();
    POINT screen = screenPoint(raw.top, raw.x, raw.y);
    in.setPointer(screen);
    if (in.scrollDrag().window != nullptr) {
        scrollbars::track(screen);
        return;
    }
    Hit hit = hitTest(raw.top, screen);
    if (hit.window == nullptr || !focus::enabledChain(hit.window)) {
        return;
    }
    if (hit.code != HTCLIENT) {
        windowSystem().queue().pushReady(message(hit.window, WM_NCMOUSEMOVE,
                                                 static_cast<WPARAM>(hit.code),
                                                 packPoint(screen.x, screen.y)));
        return;
    }
    POINT o = geometry::clientOriginOnScreen(hit.window);
    WPARAM keys = in.buttons() | (raw.keyState & (MK_SHIFT | MK_CONTROL)) | modifierFlags();
    windowSystem().queue().pushReady(
        message(hit.window, WM_MOUSEMOVE, keys, packPoint(screen.x - o.x, screen.y - o.y)));
}

// Keys and text go to the focus window when it lies in this top-level window, else to
// the top-level window itself.
HWND keyTarget(HWND top) {
    HWND f = windowSystem().focus();
    if (f != nullptr && geometry::topLevelOf(f) == top) {
        return f;
    }
    return top;
}

// The wheel scrolls what lies under the pointer, as desktop programs do, and moves no
// focus; over no window of ours it goes to the top-level window.
void cookWheel(const RawInput& raw) {
    POINT screen = screenPoint(raw.top, raw.x, raw.y);
    windowSystem().input().setPointer(screen);
    HWND target = hitTest(raw.top, screen).window;
    if (target == nullptr) {
        target = raw.top;
    }
    if (!focus::enabledChain(target)) {
        return;
    }
    WPARAM keys = windowSystem().input().buttons() | modifierFlags();
    windowSystem().queue().pushReady(message(
        target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(raw.delta)),
        packPoint(screen.x, screen.y)));
}

void cookKey(const RawInput& raw) {
    if (raw.key == 0 || raw.key > 0xFF) {
        return;
    }
    InputState& in = windowSystem().input();
    bool wasDown = (in.key(raw.key) & 0x80) != 0;
    in.setKey(raw.key, raw.down);
    if (raw.key == VK_LSHIFT || raw.key == VK_RSHIFT) {
        in.setKey(VK_SHIFT, raw.down);
    }
    if (raw.key == VK_LCONTROL || raw.key == VK_RCONTROL) {
        in.setKey(VK_CONTROL, raw.down);
    }
    if (raw.down && !wasDown && (raw.key == VK_CAPITAL || raw.key == VK_NUMLOCK)) {
        in.toggleKey(raw.key);
    }
    HWND target = keyTarget(raw.top);
    if (!focus::enabledChain(target)) {
        return;
    }
    LPARAM lParam = 1;
    if (!raw.down) {
        lParam |= LPARAM(3) << 30;
    } else if (wasDown) {
        lParam |= LPARAM(1) << 30;
    }
    if (!raw.translate) {
        lParam |= noTranslationFlag;
    }
    windowSystem().queue().pushReady(
        message(target, raw.down ? WM_KEYDOWN : WM_KEYUP, raw.key, lParam));
}

void cookChar(const RawInput& raw) {
    HWND target = keyTarget(raw.top);
    if (raw.ch == 0 || !focus::enabledChain(target)) {
        return;
    }
    windowSystem().queue().pushReady(message(target, WM_CHAR, raw.ch, 1));
}

void cookMoved(const RawInput& raw) {
    WindowRecord* t = findWindow(raw.top);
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

WPARAM modifierFlags() {
    const InputState& in = windowSystem().input();
    WPARAM flags = 0;
    if (in.key(VK_SHIFT) & 0x80) {
        flags |= MK_SHIFT;
    }
    if (in.key(VK_CONTROL) & 0x80) {
        flags |= MK_CONTROL;
    }
    return flags;
}

void cook(const RawInput& raw) {
    if (raw.kind == RawInput::Kind::Ended) {
        // Ends the loop as PostQuitMessage(0) would; no window is told.
        PostQuitMessage(0);
        return;
    }
    if (!liveTop(raw.top)) {
        return;
    }
    windowSystem().input().setTime(
        static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count()));
    switch (raw.kind) {
    case RawInput::Kind::Button:
        return cookButton(raw);
    case RawInput::Kind::Move:
        return cookMove(raw);
    case RawInput::Kind::Wheel:
        return cookWheel(raw);
    case RawInput::Kind::Key:
        return cookKey(raw);
    case RawInput::Kind::Char:
        return cookChar(raw);
    case RawInput::Kind::Close:
        windowSystem().queue().pushReady(message(raw.top, WM_CLOSE, 0, 0));
        return;
    case RawInput::Kind::Destroyed:
        DestroyWindow(raw.top);
        return;
    case RawInput::Kind::Activate:
        if (raw.down) {
            focus::activate(raw.top, WA_ACTIVE);
        } else {
            focus::deactivate(raw.top);
        }
        return;
    case RawInput::Kind::Exposed: {
        SIZE s = geometry::imageSize(*findWindow(raw.top));
        presenting::noteDrawn(raw.top, RECT{0, 0, s.cx, s.cy});
        return;
    }
    case RawInput::Kind::Moved:
        return cookMoved(raw);
    case RawInput::Kind::Ended:
        return;
    }
}

} // namespace input

namespace {

void queue(RawInput raw) {
    windowSystem().queue().pushInput(raw);
}

RawInput raw(RawInput::Kind kind, HWND top) {
    RawInput r;
    r.kind = kind;
    r.top = top;
    return r;
}

} // namespace

void inputMouseButton(HWND top, int x, int y, int button, bool down) {
    RawInput r = raw(RawInput::Kind::Button, top);
    r.x = x;
    r.y = y;
    r.button = button;
    r.down = down;
    queue(r);
}

void inputMouseMove(HWND top, int x, int y, unsigned keyState) {
    RawInput r = raw(RawInput::Kind::Move, top);
    r.x = x;
    r.y = y;
    r.keyState = keyState;
    queue(r);
}

void inputWheel(HWND top, int x, int y, int delta) {
    RawInput r = raw(RawInput::Kind::Wheel, top);
    r.x = x;
    r.y = y;
    r.delta = delta;
    queue(r);
}

void inputKey(HWND top, UINT virtualKey, bool down, bool translate) {
    RawInput r = raw(RawInput::Kind::Key, top);
    r.key = virtualKey;
    r.down = down;
    r.translate = translate;
    queue(r);
}

void inputChar(HWND top, char16_t ch) {
    RawInput r = raw(RawInput::Kind::Char, top);
    r.ch = ch;
    queue(r);
}

void inputCloseRequest(HWND top) {
    queue(raw(RawInput::Kind::Close, top));
}

void inputDestroyed(HWND top) {
    queue(raw(RawInput::Kind::Destroyed, top));
}

void inputEnded() {
    queue(raw(RawInput::Kind::Ended, nullptr));
}

void inputActivate(HWND top, bool active) {
    RawInput r = raw(RawInput::Kind::Activate, top);
    r.down = active;
    queue(r);
}

void inputExposed(HWND top) {
    queue(raw(RawInput::Kind::Exposed, top));
}

void inputMoved(HWND top, int clientScreenX, int clientScreenY) {
    RawInput r = raw(RawInput::Kind::Moved, top);
    r.x = clientScreenX;
    r.y = clientScreenY;
    queue(r);
}

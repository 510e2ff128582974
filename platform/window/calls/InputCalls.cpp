// The WindowInput.h calls a display feeds input through: each only queues the raw event
// in the one table, and InputRouter cooks it when the program asks for the next message.
#include "platform/window/WindowInput.h"

#include "platform/window/table/WindowSystem.h"

namespace {

// No message is sent and no handle looked up at this point, so a display may report events without
// running window procedures. The window may be gone by the time its event is cooked.
void queue(RawInput raw) {
    windowSystem().queue().pushInput(raw);
}

// Fields that an event kind does not use keep the defaults of RawInput.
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

// Carries one UTF-16 unit, so a character outside the basic plane takes two calls, high surrogate
// first.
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

// Has no window because it concerns the display as a whole. It is queued like the rest, so input
// reported earlier is not skipped.
void inputEnded() {
    queue(raw(RawInput::Kind::Ended, nullptr));
}

void inputActivate(HWND top, bool active) {
    RawInput r = raw(RawInput::Kind::Activate, top);
    // The down field doubles as the active flag: true for activation, false for deactivation.
    r.down = active;
    queue(r);
}

void inputExposed(HWND top) {
    queue(raw(RawInput::Kind::Exposed, top));
}

// Here x and y hold the screen position of the client area, not a pointer position as in the mouse
// events.
void inputMoved(HWND top, int clientScreenX, int clientScreenY) {
    RawInput r = raw(RawInput::Kind::Moved, top);
    r.x = clientScreenX;
    r.y = clientScreenY;
    queue(r);
}

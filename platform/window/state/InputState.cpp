// The input state's setters. Key states are kept as GetKeyState reports them; a key
// outside the table's 256 entries is ignored rather than written past its end.
#include "platform/window/state/InputState.h"

void InputState::setButton(WPARAM flag, bool down) {
    if (down) {
        buttonFlags |= flag;
    } else {
        buttonFlags &= ~flag;
    }
}

void InputState::setKey(UINT virtualKey, bool down) {
    if (virtualKey >= 256) {
        return;
    }
    if (down) {
        keys[virtualKey] |= 0x80;
    } else {
        keys[virtualKey] &= 0x7F;
    }
}

void InputState::toggleKey(UINT virtualKey) {
    if (virtualKey < 256) {
        keys[virtualKey] ^= 0x01;
    }
}

void InputState::forget(HWND window) {
    if (press.window == window) {
        press.window = nullptr;
    }
    if (drag.window == window) {
        drag.window = nullptr;
    }
}

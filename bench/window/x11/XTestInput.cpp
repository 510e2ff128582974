// Keys are looked up in the server's own keyboard map, so the keycodes are whatever the
// X server (Xvfb's default map, here) says they are.
#include "bench/window/x11/XTestInput.h"

#include <X11/extensions/XTest.h>

void XTestInput::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + x, originY_ + y,
                         CurrentTime);
}

void XTestInput::pressAndRelease() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    // The server waits this long before it takes the release (and anything sent after).
    XTestFakeButtonEvent(display_, 1, False, holdMillis_);
    XFlush(display_);
}

void XTestInput::clickAt(int x, int y) {
    moveTo(x, y);
    pressAndRelease();
}

bool XTestInput::tap(unsigned long keysym) {
    KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    return true;
}

bool XTestInput::type(const std::string& text) {
    for (char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.';
        if (!plain || !tap(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    XFlush(display_);
    return true;
}

bool XTestInput::key(const char* keysymName) {
    KeySym keysym = XStringToKeysym(keysymName);
    const bool sent = keysym != NoSymbol && tap(keysym);
    XFlush(display_);
    return sent;
}

void XTestInput::sync() {
    XSync(display_, False);
}

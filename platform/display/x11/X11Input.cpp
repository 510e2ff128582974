// X buttons 1, 3 and 2 are the left, right and middle buttons (1, 2 and 3 for the window
// manager); 4 and 5 are the wheel, one notch of 120 a press. Motion is coalesced with
// the motion that directly follows it, so a fast drag costs one message, not dozens.
#include "platform/display/x11/X11Input.h"

#include "platform/display/DesktopText.h"
#include "platform/display/KeySymbols.h"
#include "platform/display/TypedCharacters.h"
#include "platform/display/x11/X11KeyText.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int wheelNotch = 120;

// The buttons' bits are the window manager's own business; it tracks them itself.
unsigned keyStateOf(unsigned int state) {
    unsigned keys = 0;
    keys |= (state & ShiftMask) ? static_cast<unsigned>(MK_SHIFT) : 0;
    keys |= (state & ControlMask) ? static_cast<unsigned>(MK_CONTROL) : 0;
    return keys;
}

} // namespace

X11Input::X11Input(Display* display, Atom wmProtocols, Atom wmDeleteWindow, Atom netWmPing)
    : display_(display), wmProtocols_(wmProtocols), wmDeleteWindow_(wmDeleteWindow),
      netWmPing_(netWmPing) {}

bool X11Input::deliver(HWND top, XEvent& event, XIC inputContext) {
    switch (event.type) {
    case ButtonPress:
        return button(top, event.xbutton, true);
    case ButtonRelease:
        return button(top, event.xbutton, false);
    case MotionNotify:
        return motion(top, event.xmotion);
    case KeyPress:
        return keyPress(top, event.xkey, inputContext);
    case KeyRelease:
        return keyRelease(top, event.xkey);
    case FocusIn:
    case FocusOut:
        return focus(top, event.xfocus, inputContext);
    case ClientMessage:
        return !answerPing(event) && clientMessage(top, event.xclient);
    default:
        return false;
    }
}

namespace {

// A device pixel of the window to the handheld pixel it shows; a pointer dragged off
// the window's left or top edge stays negative.
int handheld(int device) {
    const int scale = interfaceScale();
    return device >= 0 ? device / scale : -((-device + scale - 1) / scale);
}

} // namespace

bool X11Input::button(HWND top, const XButtonEvent& event, bool down) {
    switch (event.button) {
    case Button1:
        inputMouseButton(top, handheld(event.x), handheld(event.y), 1, down);
        return true;
    case Button3:
        inputMouseButton(top, handheld(event.x), handheld(event.y), 2, down);
        return true;
    case Button2:
        inputMouseButton(top, handheld(event.x), handheld(event.y), 3, down);
        return true;
    case Button4:
    case Button5:
        if (down) {
            inputWheel(top, handheld(event.x), handheld(event.y),
                       event.button == Button4 ? wheelNotch : -wheelNotch);
        }
        return down;
    default:
        return false; // sideways scrolling and extra buttons mean nothing here
    }
}

bool X11Input::motion(HWND top, XMotionEvent event) {
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(display_, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.window) {
            break;
        }
        XNextEvent(display_, &next);
        event = next.xmotion;
    }
    inputMouseMove(top, handheld(event.x), handheld(event.y), keyStateOf(event.state));
    return true;
}

bool X11Input::keyPress(HWND top, XKeyEvent& event, XIC inputContext) {
    KeySym typedSym = NoSymbol;
    const std::string text = typedText(event, inputContext, typedSym);
    // The key code is the unshifted symbol's, as the handheld reports 'A' for a and A.
    const UINT virtualKey = virtualKeyFromKeySym(XLookupKeysym(&event, 0));
    bool delivered = false;
    if (virtualKey != 0) {
        // The text comes from the keyboard layout below, not from a US table.
        inputKey(top, virtualKey, true, false);
        delivered = true;
    }
    for (char16_t c : utf16FromUtf8(text)) {
        if (typedCharacter(c, (event.state & ControlMask) != 0)) {
            inputChar(top, c);
            delivered = true;
        }
    }
    return delivered;
}

bool X11Input::keyRelease(HWND top, XKeyEvent& event) {
    const UINT virtualKey = virtualKeyFromKeySym(XLookupKeysym(&event, 0));
    if (virtualKey == 0) {
        return false;
    }
    inputKey(top, virtualKey, false, false);
    return true;
}

std::string X11Input::typedText(XKeyEvent& event, XIC inputContext, KeySym& keySym) {
    if (inputContext == nullptr) {
        // Without an input method (none could be opened, or none is open yet because no
        // key that begins a compose sequence has come) the text is the symbol's own,
        // made without Xlib's locale layer.
        return keyEventText(event, keySym);
    }
    std::vector<char> buffer(64);
    Status status = 0;
    int length = Xutf8LookupString(inputContext, &event, buffer.data(),
                                   static_cast<int>(buffer.size()), &keySym, &status);
    if (status == XBufferOverflow) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        length = Xutf8LookupString(inputContext, &event, buffer.data(),
                                   static_cast<int>(buffer.size()), &keySym, &status);
    }
    if (status != XLookupChars && status != XLookupBoth) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
}

bool X11Input::focus(HWND top, const XFocusChangeEvent& event, XIC inputContext) {
    // The desktop's own key grabs move the focus for a moment; that is no activation.
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab) {
        return false;
    }
    const bool active = event.type == FocusIn;
    if (inputContext != nullptr) {
        active ? XSetICFocus(inputContext) : XUnsetICFocus(inputContext);
    }
    inputActivate(top, active);
    return true;
}

bool X11Input::clientMessage(HWND top, const XClientMessageEvent& event) {
    if (event.message_type != wmProtocols_ || event.format != 32) {
        return false;
    }
    const Atom protocol = static_cast<Atom>(event.data.l[0]);
    if (protocol == wmDeleteWindow_) {
        inputCloseRequest(top);
        return true;
    }
    return false;
}

bool X11Input::answerPing(const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.message_type != wmProtocols_ ||
        event.xclient.format != 32 || static_cast<Atom>(event.xclient.data.l[0]) != netWmPing_) {
        return false;
    }
    // The desktop checks that we still answer: send the message back to the root.
    XEvent reply{};
    reply.xclient = event.xclient;
    reply.xclient.window = DefaultRootWindow(display_);
    XSendEvent(display_, reply.xclient.window, False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    return true;
}

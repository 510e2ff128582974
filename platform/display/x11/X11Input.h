// Turns the X input events of one top-level window into the window manager's input
// calls: buttons, wheel, motion, keys with their typed text, focus as activation and the
// close button. Everything else (expose, structure, selections) is the display's job.
#pragma once

#include "platform/core/WinTypes.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

class X11Input {
  public:
    X11Input(Display* display, Atom wmProtocols, Atom wmDeleteWindow, Atom netWmPing);

    // Delivers the event for top; true when it became input for the window manager.
    bool deliver(HWND top, XEvent& event, XIC inputContext);
    // Whether the event is the desktop's _NET_WM_PING; answers it when it is. It needs
    // nothing of the program, so it is answered even while the program is busy.
    bool answerPing(const XEvent& event);

  private:
    bool button(HWND top, const XButtonEvent& event, bool down);
    bool motion(HWND top, XMotionEvent event);
    bool keyPress(HWND top, XKeyEvent& event, XIC inputContext);
    bool keyRelease(HWND top, XKeyEvent& event);
    bool focus(HWND top, const XFocusChangeEvent& event, XIC inputContext);
    bool clientMessage(HWND top, const XClientMessageEvent& event);
    std::string typedText(XKeyEvent& event, XIC inputContext, KeySym& keySym);

    Display* display_;
    Atom wmProtocols_;
    Atom wmDeleteWindow_;
    Atom netWmPing_;
};

// Keyboard focus, activation of top-level windows and mouse capture, with the messages
// each change sends (WM_KILLFOCUS to the old window before WM_SETFOCUS to the new one,
// WM_ACTIVATE, WM_CAPTURECHANGED). The public calls are in FocusControl.cpp too.
#pragma once

#include "platform/window/WindowServices.h"

namespace focus {

// Makes top the active window, sending WM_ACTIVATE with how (WA_ACTIVE, WA_CLICKACTIVE).
void activate(HWND top, WORD how);
void deactivate(HWND top);
// A window is going away or being hidden: focus, capture and activation leave it.
void leaveSubtree(HWND window);
// True when the window and all its ancestors are enabled.
bool enabledChain(HWND window);

} // namespace focus

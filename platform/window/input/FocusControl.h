// Keyboard focus, activation of top-level windows and mouse capture, with the messages
// each change sends (WM_KILLFOCUS to the old window before WM_SETFOCUS to the new one,
// WM_ACTIVATE, WM_CAPTURECHANGED). The public calls are in calls/FocusCalls.cpp.
#pragma once

#include "platform/window/WindowServices.h"

class WindowSystem;

namespace focus {

// Sets the focus window, unannounced: the caller sends WM_KILLFOCUS and WM_SETFOCUS.
void changeFocus(WindowSystem& windows, HWND window);

// Makes top the active window, sending WM_ACTIVATE with how (WA_ACTIVE, WA_CLICKACTIVE).
void activate(WindowSystem& windows, HWND top, WORD how);
void deactivate(WindowSystem& windows, HWND top);
// A window is going away or being hidden: focus, capture and activation leave it.
void leaveSubtree(WindowSystem& windows, HWND window);
// True when the window and all its ancestors are enabled.
bool enabledChain(WindowSystem& windows, HWND window);

} // namespace focus

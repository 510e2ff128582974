// What a display backend calls when the user does something. Coordinates are in the
// top-level window's client coordinates (those of its backing image). The window manager
// queues the input (bounded; mouse moves coalesce) and, when the program takes it,
// hit-tests, honours capture, gives focus on click and turns it into messages for the
// window concerned. A top that is not a live top-level window makes the call do nothing.
#pragma once

#include "platform/core/WinTypes.h"

// button: 1 left, 2 right, 3 middle.
void inputMouseButton(HWND top, int x, int y, int button, bool down);
// keyState: MK_SHIFT and MK_CONTROL as the display knows them (buttons are tracked here).
void inputMouseMove(HWND top, int x, int y, unsigned keyState);
void inputWheel(HWND top, int x, int y, int delta);
// A key went down or up. With translate, TranslateMessage makes the key's character from
// its own US-layout table; a backend that knows the text from its keyboard layout passes
// translate = false and reports the text with inputChar.
void inputKey(HWND top, UINT virtualKey, bool down, bool translate = true);
// One UTF-16 unit of typed text, delivered as WM_CHAR to the focus window.
void inputChar(HWND top, char16_t ch);
// The desktop's close button: WM_CLOSE to the window.
void inputCloseRequest(HWND top);
// The desktop destroyed the window's picture (a window closed by force, not asked): the
// window is destroyed as DestroyWindow does it, and its procedure hears WM_DESTROY.
void inputDestroyed(HWND top);
// No input will ever come again (a script that ran out, a display with no input at all):
// once what was queued before it is handled, GetMessageW returns FALSE, as after
// PostQuitMessage(0). A backend calls it each time it is asked to wait and has nothing.
void inputEnded();
void inputActivate(HWND top, bool active);
// The display lost the picture: the whole image is presented again.
void inputExposed(HWND top);
// The desktop moved the window: the new screen position of its client area's origin.
void inputMoved(HWND top, int clientScreenX, int clientScreenY);

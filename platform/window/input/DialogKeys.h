// The dialog-style keys that the window manager handles before a control sees them, as
// the handheld's dialog manager does: Tab and Shift+Tab move the focus through the tab
// stops of the top-level window, Enter presses the default push button (or the focused
// one), Esc does nothing, and Up and Down in an up-down control's buddy step the arrows.
// A control keeps a key for itself through its answer to WM_GETDLGCODE, and a top-level
// window with no tab stop among its children keeps them all.
#pragma once

#include "platform/window/WindowServices.h"

class WindowSystem;

namespace dialogkeys {

// True when the key or character message was handled here, so the window it names must
// not receive it. DispatchMessageW asks before it delivers a key or a character.
bool handled(WindowSystem& windows, const MSG& message);
// The tab stop after (or before) from among the children of top, wrapping round; from may
// be top itself or any window inside it. Null when top has no tab stop.
HWND nextTabStop(WindowSystem& windows, HWND top, HWND from, bool previous);
// The push button that Enter presses in top: the one DM_GETDEFID names, else a
// BS_DEFPUSHBUTTON child, else the only push button. Null when none of these is there.
HWND defaultButton(HWND top);

} // namespace dialogkeys

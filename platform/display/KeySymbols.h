// Turns a key symbol into the handheld's virtual-key code for WM_KEYDOWN and WM_KEYUP.
// X and xkbcommon share the symbols' values, so both the X11 and the Wayland display
// use this one table. Only the keys the tool and its controls react to are mapped; any other
// symbol gives 0 and produces no key message. Typed text goes its own way (WM_CHAR).
#pragma once

#include "platform/core/WinTypes.h"

// keySym is an X KeySym or an xkb_keysym_t (the same numbers); an unsigned long keeps
// both libraries out of this header, so the mapping can be tested without a display.
UINT virtualKeyFromKeySym(unsigned long keySym);

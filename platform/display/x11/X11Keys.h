// Turns an X key symbol into the handheld's virtual-key code for WM_KEYDOWN and
// WM_KEYUP. Only the keys the tool and its controls react to are mapped; any other
// symbol gives 0 and produces no key message. Typed text goes its own way (WM_CHAR).
#pragma once

#include "platform/core/WinTypes.h"

// keySym is an X KeySym (an unsigned long); taking it as such keeps Xlib out of this
// header, so the mapping can be tested without a display.
UINT virtualKeyFromKeySym(unsigned long keySym);

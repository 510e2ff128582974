// The character a key gives on the US layout, for TranslateMessage: letters (with Shift
// and Caps Lock), digits and their shifted signs, punctuation, space, Return, Tab,
// BackSpace, Escape, the number pad and Ctrl+letter control codes. 0: no character.
#pragma once

#include "platform/window/WindowServices.h"

char16_t characterForKey(UINT virtualKey, bool shift, bool control, bool capsLock);

// The text a key types while no input method is open, made without Xlib's locale layer:
// the key's symbol with the event's modifiers applied, then its character in UTF-8,
// as XLookupString writes it in a UTF-8 locale. The legacy keysym sets come from a
// table written at build time from keysymdef.h; the keys that type ASCII (BackSpace,
// Return, the keypad...) and the dead keys' own accents are this file's rules.
#pragma once

#include <X11/Xlib.h>

#include <string>

// The symbol the event's key gives with its modifiers (Lock included), NoSymbol when
// the key has none.
KeySym keyEventSymbol(const XKeyEvent& event);
// The text of the event's key in UTF-8, with its symbol in keySym.
std::string keyEventText(const XKeyEvent& event, KeySym& keySym);
// The text symbol types with the modifiers in state; of them only Control changes it
// (Lock has been applied to the symbol already).
std::string keySymText(KeySym symbol, unsigned int state);
// The character symbol stands for, or 0 when it stands for none.
char32_t keySymCharacter(KeySym symbol);

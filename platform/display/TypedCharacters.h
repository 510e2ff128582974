// Which characters of a key's text reach the window manager as WM_CHAR: the rules of
// the handheld's keyboard driver, shared by the displays that read a keyboard layout.
#pragma once

// Control characters are typed only for the keys that have one of their own (Return,
// Tab, Backspace, Escape) and for Ctrl with a letter; not Delete (0x7F), and not
// Ctrl+Backspace, which deletes a word there where X and xkb give 0x08 for it.
bool typedCharacter(char16_t c, bool controlDown);

// Text between the window manager's UTF-16 and the UTF-8 that the desktop carries (X
// properties, the input method, keyboard layouts, the selections of X and Wayland). A lone
// surrogate becomes '?', an invalid UTF-8 byte U+FFFD; both directions always give a complete
// result, never a partial one.
#pragma once

#include <string>
#include <string_view>

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

// Selections carry LF line ends, the window manager's text CR LF. Each line end (CR LF, a
// lone CR or a lone LF) becomes one LF going out and one CR LF coming in.
std::u16string desktopLineEnds(std::u16string_view text);
std::u16string windowLineEnds(std::u16string_view text);
// STRING is Latin-1: a character outside it goes out as '?'.
std::string latin1FromUtf16(std::u16string_view text);
std::u16string utf16FromLatin1(std::string_view bytes);

// Text between the window manager's UTF-16 and the UTF-8 that X properties, the input
// method and the clipboard carry. A lone surrogate becomes '?', an invalid UTF-8 byte
// U+FFFD; both directions always give a complete result, never a partial one.
#pragma once

#include <string>
#include <string_view>

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

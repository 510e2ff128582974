// What the accessible objects read of a window, through the platform's public calls
// only: its class, style, text and rectangle, and the text's characters (code points, as
// ATK counts them) with UTF-8 slices of them.
#pragma once

#include "platform/core/WinTypes.h"

#include <string>

namespace assistive {

std::u16string classOf(HWND window);
bool classIs(HWND window, const char16_t* name);
DWORD styleOf(HWND window);
std::u16string textOf(HWND window);
std::string utf8Of(HWND window);

// A window's text as characters, and UTF-8 of a range of them.
std::u32string charactersOf(const std::u16string& text);
std::string utf8Slice(const std::u32string& characters, long start, long end);
// A UTF-16 offset into text as a character offset, and back.
long characterOffset(const std::u16string& text, long unitOffset);
long unitOffset(const std::u16string& text, long characterOffset);

} // namespace assistive

// The conversions between UTF-16 and UTF-8 that the code-page calls, the file calls and
// the program path share. A lone surrogate has no UTF-8 form and becomes the given
// default bytes; an invalid UTF-8 byte becomes U+FFFD. Nothing here touches last error.
#pragma once

#include <string>

// Encodes count units of UTF-16 (all of them up to the terminator when count is -1,
// terminator excluded). Sets *usedDefault when a lone surrogate was replaced.
std::string utf16ToUtf8(const char16_t* wide, long count, const char* defaultBytes,
                        bool* usedDefault);
// Decodes count bytes of UTF-8 (up to the terminator when count is -1, terminator
// excluded). Each byte that starts no valid sequence becomes one U+FFFD.
std::u16string utf8ToUtf16(const char* bytes, long count);
// A handheld path (UTF-16, backslashes) as a Linux path (UTF-8, slashes).
std::string linuxPath(const char16_t* path);

// The conversions between UTF-16 and UTF-8 that the code-page calls, the file calls, the
// program path, font names and text layout share. A lone surrogate has no UTF-8 form and
// becomes the given default bytes; an invalid UTF-8 byte becomes U+FFFD. Nothing here
// touches last error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Encodes count units of UTF-16 (all of them up to the terminator when count is -1,
// terminator excluded). Sets *usedDefault when a lone surrogate was replaced.
std::string utf16ToUtf8(const char16_t* wide, long count, const char* defaultBytes,
                        bool* usedDefault);
// The same encoding for text layout, which takes no NUL: a NUL unit becomes
// defaultBytes as a lone surrogate does. offsets receives the byte offset of every UTF-16
// position 0..count; the inside of a surrogate pair maps to the end of the pair, so a
// prefix never splits a character.
std::string utf16ToUtf8WithOffsets(const char16_t* wide, std::size_t count,
                                   const char* defaultBytes, std::vector<int>& offsets);
// Decodes count bytes of UTF-8 (up to the terminator when count is -1, terminator
// excluded). Each byte that starts no valid sequence becomes one U+FFFD.
std::u16string utf8ToUtf16(const char* bytes, long count);

// The one UTF-8 sequence that starts at bytes[at], reading no further than end: its
// length, with the character in *codePoint, or 0 when no valid sequence starts there.
int decodeUtf8(const unsigned char* bytes, long at, long end, std::uint32_t* codePoint);
// Appends one character (a scalar value below U+110000).
void appendUtf8(std::string& out, std::uint32_t c);
void appendUtf16(std::u16string& out, std::uint32_t c);

// UTF-16 <-> UTF-8 for the code-page calls and the file calls. Overlong forms, encoded
// surrogates and values past U+10FFFF are rejected byte by byte, so every input gives a
// defined result and no byte sequence can smuggle in a character in disguise.
#include "platform/core/Utf.h"

#include <cstdint>
#include <cstring>

// Converts text one code point at a time: utf8ToUtf16 alternates decodeUtf8 and appendUtf16, while
// both UTF-16 to UTF-8 calls run through encode, which writes its bytes itself. The append
// functions do not check their argument, so the caller must already have joined surrogate pairs
// and kept the value within U+10FFFF. decodeUtf8 does check, and its zero result leaves the choice
// of a substitute to the caller.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, std::uint32_t c) {
    if (c >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600: the upper bits, 0x3D, give 0xD83D and the lower ten,
        // 0x200, give 0xDE00.
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

namespace {

bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A negative count means the text ends at its NUL, which is not counted; any other count is taken
// as given, NULs included.
long wideCount(const char16_t* wide, long count) {
    if (count >= 0) {
        return count;
    }
    long n = 0;
    while (wide[n] != 0) {
        ++n;
    }
    return n;
}

} // namespace

// Returns the length of the sequence at b[i], or 0 with *out untouched when it is malformed. The
// caller must ensure i < end, since the lead byte is read before any bounds check.
int decodeUtf8(const unsigned char* b, long i, long end, std::uint32_t* out) {
    unsigned char lead = b[i];
    int len;
    std::uint32_t c;
    std::uint32_t min;
    if (lead < 0x80) {
        *out = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, c = lead & 0x07, min = 0x10000;
    } else {
        // Continuation bytes land here, as do 0xC0 and 0xC1, which could only begin overlong
        // forms, and leads from 0xF5 up.
        return 0;
    }
    if (end - i < len) {
        return 0;
    }
    for (int k = 1; k < len; ++k) {
        if ((b[i + k] & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b[i + k] & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 gives 0, below its min of 0x800, ED A0
    // 80 gives 0xD800, and F4 90 80 80 gives 0x110000.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    *out = c;
    return len;
}

namespace {

// What one encoding pass is asked for besides the bytes.
struct Encoding {
    const char* fallback;
    bool nulIsDefault;
    // Only ever set to true, so the caller has to clear it beforehand.
    bool* usedDefault;
    std::vector<int>* offsets;
};

// Writes the bytes into a string sized for the common worst case (three bytes a unit)
// rather than appending byte by byte: a log line's text is converted for every layout.
std::string encode(const char16_t* wide, std::size_t n, const Encoding& how) {
    const std::size_t fallbackBytes = std::strlen(how.fallback);
    std::string out(n * 3, '\0');
    std::size_t at = 0;
    int* offset = nullptr;
    if (how.offsets != nullptr) {
        // One entry per unit plus a last one for the total byte length, so unit i spans offset[i]
        // to offset[i + 1].
        how.offsets->resize(n + 1);
        offset = how.offsets->data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (offset != nullptr) {
            offset[i] = static_cast<int>(at);
        }
        const char16_t c = wide[i];
        if (c < 0x80 && (c != 0 || !how.nulIsDefault)) {
            out[at++] = static_cast<char>(c);
        } else if (isHigh(c) && i + 1 < n && isLow(wide[i + 1])) {
            // Two units, four bytes: within the room the two units were given.
            std::uint32_t cp = 0x10000 + ((c - 0xD800u) << 10) + (wide[i + 1] - 0xDC00u);
            out[at++] = static_cast<char>(0xF0 | (cp >> 18));
            out[at++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[at++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            if (offset != nullptr) {
                // The low half gets the offset after the pair, so all four bytes belong to the
                // high half: "A" and a pair give 0, 1, 5, 5.
                offset[i] = static_cast<int>(at);
            }
        } else if (isHigh(c) || isLow(c) || c == 0) {
            // A fallback longer than three bytes may need more room than the unit had.
            if (out.size() - at < fallbackBytes + (n - i - 1) * 3) {
                // Keeps three bytes free for each unit still to come, which is what lets the other
                // branches write without checking.
                out.resize(at + fallbackBytes + (n - i - 1) * 3);
            }
            std::memcpy(out.data() + at, how.fallback, fallbackBytes);
            at += fallbackBytes;
            if (how.usedDefault != nullptr) {
                *how.usedDefault = true;
            }
        } else if (c < 0x800) {
            out[at++] = static_cast<char>(0xC0 | (c >> 6));
            out[at++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out[at++] = static_cast<char>(0xE0 | (c >> 12));
            out[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[at++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    if (offset != nullptr) {
        offset[n] = static_cast<int>(at);
    }
    // Drops the unused room; without this the result would end in zero bytes.
    out.resize(at);
    return out;
}

const char* fallbackOr(const char* defaultBytes) {
    return defaultBytes != nullptr && defaultBytes[0] != 0 ? defaultBytes : "?";
}

} // namespace

std::string utf16ToUtf8(const char16_t* wide, long count, const char* defaultBytes,
                        bool* usedDefault) {
    const auto n = static_cast<std::size_t>(wideCount(wide, count));
    return encode(wide, n, Encoding{fallbackOr(defaultBytes), false, usedDefault, nullptr});
}

std::string utf16ToUtf8WithOffsets(const char16_t* wide, std::size_t count,
                                   const char* defaultBytes, std::vector<int>& offsets) {
    // Passing true for nulIsDefault turns a NUL unit into the fallback, where utf16ToUtf8 keeps it
    // as a zero byte.
    return encode(wide, count, Encoding{fallbackOr(defaultBytes), true, nullptr, &offsets});
}

std::u16string utf8ToUtf16(const char* bytes, long count) {
    long end = count >= 0 ? count : static_cast<long>(std::strlen(bytes));
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    std::u16string out;
    for (long i = 0; i < end;) {
        std::uint32_t c = 0;
        int len = decodeUtf8(b, i, end, &c);
        if (len == 0) {
            // Stepping a single byte gives one U+FFFD per rejected byte: a text ending in a
            // cut-off E2 82 yields two.
            out += u'\xFFFD';
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += len;
    }
    return out;
}

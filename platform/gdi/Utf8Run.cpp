// Encodes UTF-16 as UTF-8 while noting where each UTF-16 position lands.
#include "platform/gdi/Utf8Run.h"

namespace {

bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

Utf8Run::Utf8Run(const char16_t* text, std::size_t count) {
    offsets.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        offsets.push_back(static_cast<int>(utf8.size()));
        char16_t c = text[i];
        if (isHigh(c) && i + 1 < count && isLow(text[i + 1])) {
            append(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            offsets.push_back(static_cast<int>(utf8.size()));
        } else if (isHigh(c) || isLow(c) || c == 0) {
            // Pango wants valid UTF-8 without NULs; both show as the replacement mark.
            append(0xFFFD);
        } else {
            append(c);
        }
    }
    offsets.push_back(static_cast<int>(utf8.size()));
}

void Utf8Run::append(char32_t c) {
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
}

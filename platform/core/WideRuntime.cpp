// The runtime library's integer and string functions on 16-bit characters. A null text
// reads as empty, so a missing argument gives a defined result instead of a crash.
// Formatting with a format string lives in WideFormat.cpp.
#include "platform/core/CoreServices.h"

#include <cstdint>

char16_t* _itow(int value, char16_t* buffer, int radix) {
    if (buffer == nullptr) {
        return nullptr;
    }
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // Only radix 10 is signed; other radices show the bits as an unsigned number.
    bool negative = radix == 10 && value < 0;
    std::uint32_t rest = static_cast<std::uint32_t>(value);
    if (negative) {
        rest = 0u - rest;
    }
    char16_t digits[33];
    int n = 0;
    do {
        unsigned d = rest % static_cast<unsigned>(radix);
        digits[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
        rest /= static_cast<unsigned>(radix);
    } while (rest != 0);
    char16_t* out = buffer;
    if (negative) {
        *out++ = u'-';
    }
    while (n > 0) {
        *out++ = digits[--n];
    }
    *out = 0;
    return buffer;
}

static bool isWideSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

long _wtol(const char16_t* text) {
    if (text == nullptr) {
        return 0;
    }
    while (isWideSpace(*text)) {
        ++text;
    }
    bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+') {
        ++text;
    }
    // Accumulate as a 64-bit magnitude and stop growing once past the 32-bit bound.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (*text - u'0');
        }
    }
    if (magnitude > limit) {
        magnitude = limit;
    }
    return static_cast<long>(negative ? -magnitude : magnitude);
}

std::size_t wcslen(const char16_t* text) {
    std::size_t n = 0;
    while (text != nullptr && text[n] != 0) {
        ++n;
    }
    return n;
}

char16_t* wcscpy(char16_t* dest, const char16_t* src) {
    std::size_t i = 0;
    for (; src != nullptr && src[i] != 0; ++i) {
        dest[i] = src[i];
    }
    dest[i] = 0;
    return dest;
}

char16_t* wcsncpy(char16_t* dest, const char16_t* src, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && src != nullptr && src[i] != 0; ++i) {
        dest[i] = src[i];
    }
    // As the standard function: pad with zeros, and no terminator when src is too long.
    for (; i < count; ++i) {
        dest[i] = 0;
    }
    return dest;
}

char16_t* wcscat(char16_t* dest, const char16_t* src) {
    wcscpy(dest + wcslen(dest), src);
    return dest;
}

int wcscmp(const char16_t* a, const char16_t* b) {
    static const char16_t empty[1] = {0};
    a = a != nullptr ? a : empty;
    b = b != nullptr ? b : empty;
    while (*a != 0 && *a == *b) {
        ++a, ++b;
    }
    return (*a > *b) - (*a < *b);
}

const char16_t* wcsstr(const char16_t* text, const char16_t* pattern) {
    if (text == nullptr || pattern == nullptr) {
        return nullptr;
    }
    for (;; ++text) {
        std::size_t k = 0;
        while (pattern[k] != 0 && text[k] == pattern[k]) {
            ++k;
        }
        if (pattern[k] == 0) {
            return text;
        }
        if (*text == 0) {
            return nullptr;
        }
    }
}

const char16_t* wcschr(const char16_t* text, char16_t c) {
    if (text == nullptr) {
        return nullptr;
    }
    for (;; ++text) {
        if (*text == c) {
            return text;
        }
        if (*text == 0) {
            return nullptr;
        }
    }
}

const char16_t* wcsrchr(const char16_t* text, char16_t c) {
    const char16_t* found = nullptr;
    if (text == nullptr) {
        return nullptr;
    }
    for (;; ++text) {
        if (*text == c) {
            found = text;
        }
        if (*text == 0) {
            return found;
        }
    }
}

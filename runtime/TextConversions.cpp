// The free functions of the text type: comparison, concatenation, and the conversions
// between text and numbers through the platform's runtime library and code pages. Real
// numbers are read from the whole text, however long it is.
#include "runtime/WString.h"

#include "platform/core/CoreServices.h"

#include <cstdlib>

bool textEquals(const WString& a, const WString& b) {
    return a.length() == b.length() && wcscmp(a.chars(), b.chars()) == 0;
}

WString concat(const WString& a, const WString& b) {
    WString result(a);
    result.append(b);
    return result;
}

std::int32_t wideLength(const char16_t* text) {
    std::size_t n = wcslen(text);
    return n > INT32_MAX - 1 ? INT32_MAX - 1 : static_cast<std::int32_t>(n);
}

WString integerToText(std::int32_t n) {
    char16_t buffer[16];
    return WString(_itow(n, buffer, 10));
}

WString realToText(float x) {
    // "%f" of -FLT_MAX is 47 characters; the buffer leaves room to spare.
    char16_t buffer[64];
    if (swprintf(buffer, 64, u"%f", static_cast<double>(x)) < 0) {
        buffer[0] = 0;
    }
    std::int32_t i = wideLength(buffer) - 1;
    while (i > 0 && buffer[i] == u'0' && buffer[i - 1] != u'.') {
        buffer[i] = 0;
        --i;
    }
    return WString(buffer);
}

std::int32_t textToInteger(const WString& s) {
    return static_cast<std::int32_t>(_wtol(s.chars()));
}

float textToReal(const WString& s) {
    int needed = WideCharToMultiByte(CP_ACP, 0, s.chars(), -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return 0.0f;
    }
    char* bytes = static_cast<char*>(heapAllocate(static_cast<std::size_t>(needed)));
    float result = 0.0f;
    if (WideCharToMultiByte(CP_ACP, 0, s.chars(), -1, bytes, needed, nullptr, nullptr) > 0) {
        result = static_cast<float>(std::atof(bytes));
    }
    heapRelease(bytes);
    return result;
}

char16_t* narrowToWide(const char* text) {
    int n = text != nullptr ? MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) : 0;
    if (n <= 0) {
        auto* empty = static_cast<char16_t*>(heapAllocate(sizeof(char16_t)));
        empty[0] = 0;
        return empty;
    }
    auto* wide = static_cast<char16_t*>(heapAllocate(static_cast<std::size_t>(n + 1) * 2));
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, n) <= 0) {
        wide[0] = 0;
    }
    wide[n] = 0;
    return wide;
}

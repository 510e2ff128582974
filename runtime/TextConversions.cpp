// The free functions of the text type: comparison, concatenation, and the conversions
// between text and numbers through the platform's runtime library and code pages. Real
// numbers are read from the whole text, however long it is, in the classic decimal form
// only: hexadecimal, "inf" and "nan" are no number, as they are none to textToInteger.
#include "runtime/WString.h"

#include "platform/core/CoreServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the leading decimal number of the bytes lies: white space, one sign, digits with
// at most one point (at least one digit in all), and an exponent that counts only when
// digits follow its letter and sign. An empty number means there is none.
struct DecimalSpan {
    bool negative = false;
    std::string number;    // digits, point and exponent, without white space or sign
    long leadingPower = 0; // the power of ten of the first non-zero digit, before the exponent
    long exponent = 0;     // clamped far past any double's range
};

DecimalSpan scanDecimal(const char* p) {
    DecimalSpan span;
    while (isSpace(*p)) {
        ++p;
    }
    span.negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    const char* start = p;
    long integerDigits = 0;
    bool nonZero = false;
    for (; isDigit(*p); ++p) {
        nonZero = nonZero || *p != '0';
        integerDigits += nonZero ? 1 : 0;
    }
    bool anyDigit = p != start;
    span.leadingPower = integerDigits - 1;
    if (*p == '.') {
        ++p;
        for (long place = 1; isDigit(*p); ++p, ++place) {
            anyDigit = true;
            if (!nonZero && *p != '0') {
                nonZero = true;
                span.leadingPower = -place;
            }
        }
    }
    if (!anyDigit) {
        return DecimalSpan();
    }
    const char* end = p;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = *q == '-';
        if (*q == '-' || *q == '+') {
            ++q;
        }
        if (isDigit(*q)) {
            for (; isDigit(*q); ++q) {
                span.exponent = std::min(span.exponent * 10 + (*q - '0'), 100000L);
            }
            span.exponent = negativeExponent ? -span.exponent : span.exponent;
            end = q;
        }
    }
    span.number.assign(start, end);
    return span;
}

// The leading decimal number as atof reads it, but never hexadecimal, "inf" or "nan".
// from_chars does the conversion, so no locale setting can change the decimal point.
double readDecimal(const char* bytes) {
    DecimalSpan span = scanDecimal(bytes);
    if (span.number.empty()) {
        return 0.0;
    }
    const char* first = span.number.data();
    double value = 0.0;
    std::errc error = std::from_chars(first, first + span.number.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        // Too large for a double becomes infinity and too small becomes 0, as with atof.
        value = span.leadingPower + span.exponent > 0 ? HUGE_VAL : 0.0;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return span.negative ? -value : value;
}

} // namespace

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
        result = static_cast<float>(readDecimal(bytes));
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

// The 16-bit runtime functions: integer text in every radix, _wtol's clamping, the
// string functions with null arguments, and the two formatting calls.
#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>

namespace {

// Calls the 16-bit runtime functions on small buffers and compares the text and the return value
// with literals. For real numbers the expected text comes from the C library's snprintf at run
// time, widened here one byte at a time, which suits its ASCII output. Null pointers, radixes out
// of range and buffers too small are tried beside ordinary input.
std::u16string widen(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}

TEST(WideRuntime, ItowInEveryRadix) {
    // Radix 10 shows the sign, while radix 16 shows the bit pattern, so -1 gives eight f's. A
    // radix outside 2 to 36 gives empty text. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int.
    struct {
        int value;
        int radix;
        const char16_t* expected;
    } cases[] = {
        {0, 10, u"0"},         {-2147483647 - 1, 10, u"-2147483648"},
        {255, 16, u"ff"},      {5, 2, u"101"},
        {-1, 16, u"ffffffff"}, {35, 36, u"z"},
        {7, 1, u""},           {7, 37, u""},
    };
    for (const auto& c : cases) {
        char16_t buffer[40];
        EXPECT_EQ(_itow(c.value, buffer, c.radix), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected) << c.value << " radix " << c.radix;
    }
    EXPECT_EQ(_itow(1, nullptr, 10), nullptr);
}

TEST(WideRuntime, WtolClampsToThirtyTwoBits) {
    EXPECT_EQ(_wtol(u" \t-12x"), -12);
    // This is 2 to the power 32, whose low 32 bits are all zero: cutting it down would give 0,
    // clamping gives the largest value.
    EXPECT_EQ(_wtol(u"4294967296"), 2147483647L);
    EXPECT_EQ(_wtol(u"-4294967296"), -2147483648L);
    EXPECT_EQ(_wtol(u"+"), 0);
    EXPECT_EQ(_wtol(nullptr), 0);
}

TEST(WideRuntime, StringFunctions) {
    char16_t buffer[16];
    wcscpy(buffer, u"ab");
    wcscat(buffer, u"cab");
    EXPECT_EQ(std::u16string(buffer), u"abcab");
    EXPECT_EQ(wcslen(buffer), 5u);
    EXPECT_EQ(wcslen(static_cast<const char16_t*>(nullptr)), 0u);
    EXPECT_EQ(wcsstr(buffer, u"ca"), buffer + 2);
    EXPECT_EQ(wcsstr(buffer, u""), buffer);
    EXPECT_EQ(wcsstr(buffer, u"abx"), nullptr);
    EXPECT_EQ(wcschr(buffer, u'b'), buffer + 1);
    EXPECT_EQ(wcsrchr(buffer, u'b'), buffer + 4);
    // Searching for 0 finds the terminator, at index 5 after the five letters.
    EXPECT_EQ(wcschr(buffer, 0), buffer + 5);
    EXPECT_EQ(wcschr(buffer, u'z'), nullptr);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_GT(wcscmp(u"b", u"abc"), 0);
    EXPECT_EQ(wcscmp(u"", static_cast<const char16_t*>(nullptr)), 0);
    // Characters above 0x7FFF compare as unsigned.
    EXPECT_GT(wcscmp(u"\uFFFD", u"a"), 0);
    char16_t padded[5] = {u'x', u'x', u'x', u'x', u'x'};
    // Of the count of 4, two places take letters and two are filled with zeros. The fifth element
    // lies beyond the count and keeps its 'x'.
    wcsncpy(padded, u"ab", 4);
    EXPECT_EQ(padded[1], u'b');
    EXPECT_EQ(padded[3], 0);
    EXPECT_EQ(padded[4], u'x');
}

TEST(WideRuntime, SwprintfFormatsLikeTheCLibrary) {
    struct {
        double x;
        const char* format;
        const char16_t* wideFormat;
    } reals[] = {
        {2.5, "%f", u"%f"}, {-FLT_MAX, "%f", u"%f"},      {1e-7, "%e", u"%e"},
        {0.1, "%g", u"%g"}, {3.14159, "%8.2f", u"%8.2f"}, {-0.0, "%f", u"%f"},
    };
    for (const auto& c : reals) {
        char expected[128];
        std::snprintf(expected, sizeof expected, c.format, c.x);
        char16_t buffer[128];
        int n = swprintf(buffer, 128, c.wideFormat, c.x);
        EXPECT_EQ(std::u16string(buffer), widen(expected)) << c.format;
        EXPECT_EQ(n, static_cast<int>(std::char_traits<char>::length(expected)));
    }
    char16_t buffer[64];
    swprintf(buffer, 64, u"[%5s|%-4d|%x|%c|%%|%03u]", u"ab", 7, 255u, u'Z', 5u);
    EXPECT_EQ(std::u16string(buffer), u"[   ab|7   |ff|Z|%|005]");
    // The precision counts characters, not UTF-8 bytes: two of them are the euro sign and the x.
    swprintf(buffer, 64, u"%.2s%s", u"\u20acxyz", static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(std::u16string(buffer), u"\u20acx(null)");
}

TEST(WideRuntime, SwprintfReportsTruncation) {
    char16_t buffer[4];
    // Three digits and the terminator fill the buffer. The result is -1, where snprintf would
    // return the full length, 5.
    EXPECT_EQ(swprintf(buffer, 4, u"%d", 12345), -1);
    EXPECT_EQ(std::u16string(buffer), u"123");
    EXPECT_EQ(swprintf(buffer, 4, u"%d", 123), 3);
    EXPECT_EQ(swprintf(buffer, 0, u"x"), -1);
}

TEST(WideRuntime, WsprintfFormatsDottedAddresses) {
    char16_t buffer[1024];
    EXPECT_EQ(wsprintfW(buffer, u"%d.%d.%d.%d", 127, 0, 0, 1), 9);
    EXPECT_EQ(std::u16string(buffer), u"127.0.0.1");
    // Reals are no part of this flavour: the conversion is copied out as it stands.
    wsprintfW(buffer, u"%s=%f", u"x");
    EXPECT_EQ(std::u16string(buffer), u"x=%f");
    std::u16string longText(2000, u'a');
    // The call is given no size, so the limit is its own: 1023 characters and a terminator, just
    // what the buffer holds.
    EXPECT_EQ(wsprintfW(buffer, u"%s", longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], 0);
}

} // namespace

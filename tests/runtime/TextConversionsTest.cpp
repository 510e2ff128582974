// Text to numbers and back: integer text, the trimmed "%f" text of reals checked
// against the C library for a spread of single-precision values, the clamping of
// integers outside 32 bits, and real text longer than any fixed buffer.
#include "runtime/WString.h"

#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

std::u16string text(const WString& s) {
    return std::u16string(s.chars());
}

std::u16string widen(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// What the trimmed text must be: the C library's "%f", trailing zeros cut down to one
// digit behind the point.
std::u16string expectedRealText(float x) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(x));
    std::string s(buffer);
    while (s.size() >= 2 && s.back() == '0' && s[s.size() - 2] != '.') {
        s.pop_back();
    }
    return widen(s);
}

TEST(TextConversions, IntegerToTextCoversTheWholeRange) {
    EXPECT_EQ(text(integerToText(0)), u"0");
    EXPECT_EQ(text(integerToText(-5)), u"-5");
    EXPECT_EQ(text(integerToText(INT32_MIN)), u"-2147483648");
    EXPECT_EQ(text(integerToText(INT32_MAX)), u"2147483647");
}

TEST(TextConversions, RealToTextTrimsTrailingZeros) {
    struct {
        float x;
        const char16_t* expected;
    } cases[] = {
        {1.0f, u"1.0"},       {2.5f, u"2.5"},           {100.0f, u"100.0"},
        {0.125f, u"0.125"},   {999999.0f, u"999999.0"}, {1.0f / 3.0f, u"0.333333"},
        {0.0f, u"0.0"},       {-0.0f, u"-0.0"},         {-2.5f, u"-2.5"},
        {0.0000004f, u"0.0"}, {-0.0000004f, u"-0.0"},   {10.0f, u"10.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(realToText(c.x)), c.expected) << c.x;
    }
}

TEST(TextConversions, RealToTextMatchesC) {
    const float values[] = {
        0.0f,
        -0.0f,
        FLT_MAX,
        -FLT_MAX,
        FLT_MIN,
        -FLT_MIN,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        1e-7f,
        0.5f,
        1.5e-6f,
        123.456f,
        -987654.3f,
        16777216.0f,
        3.0e12f,
        -4.2e30f,
        1e38f,
        static_cast<float>(M_PI),
    };
    for (float x : values) {
        EXPECT_EQ(text(realToText(x)), expectedRealText(x)) << x;
    }
    // The longest text of all: the sign, 39 digits, the point and one kept zero.
    EXPECT_EQ(realToText(-FLT_MAX).length(), 42);
    EXPECT_EQ(text(realToText(FLT_MAX)).substr(0, 10), u"3402823466");
}

TEST(TextConversions, RealToTextOfInfinityAndNaN) {
    EXPECT_EQ(text(realToText(std::numeric_limits<float>::infinity())), expectedRealText(INFINITY));
    EXPECT_EQ(text(realToText(-std::numeric_limits<float>::infinity())),
              expectedRealText(-INFINITY));
    EXPECT_FALSE(realToText(std::numeric_limits<float>::quiet_NaN()).isEmpty());
}

TEST(TextConversions, TextToIntegerReadsTheLeadingNumber) {
    struct {
        const char16_t* s;
        std::int32_t expected;
    } cases[] = {
        {u"  42abc", 42},
        {u"abc", 0},
        {u"-7", -7},
        {u"+8", 8},
        {u"", 0},
        {u"- 3", 0},
        {u"\t\n 12", 12},
        {u"2147483647", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        // Outside 32 bits the nearest bound is taken.
        {u"2147483648", INT32_MAX},
        {u"99999999999999999999999", INT32_MAX},
        {u"-2147483649", INT32_MIN},
        {u"-99999999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToInteger(WString(c.s)), c.expected) << std::u16string(c.s).size();
    }
}

TEST(TextConversions, TextToRealReadsTheLeadingNumber) {
    struct {
        const char16_t* s;
        float expected;
    } cases[] = {
        {u"2.5", 2.5f},        {u"1e3", 1000.0f}, {u"x", 0.0f},       {u"", 0.0f},
        {u" -0.25kg", -0.25f}, {u"7.", 7.0f},     {u"\u00e92", 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToReal(WString(c.s)), c.expected) << std::u16string(c.s).size();
    }
}

TEST(TextConversions, TextToRealReadsOnlyTheClassicDecimalForm) {
    // Hexadecimal, infinities and NaN are no number, so a real reading agrees with
    // textToInteger on them; an exponent counts only with digits after it.
    const std::u16string notNumbers[] = {u"0x10", u"0X1p3",  u"inf",  u"-inf", u"INFINITY",
                                         u"nan",  u"NAN(1)", u" nan", u"+",    u"-.e3"};
    for (const std::u16string& s : notNumbers) {
        EXPECT_EQ(textToReal(WString(s.c_str())), 0.0f) << std::string(s.begin(), s.end());
        EXPECT_EQ(textToReal(WString(s.c_str())),
                  static_cast<float>(textToInteger(WString(s.c_str()))));
    }
    struct {
        const char16_t* s;
        float expected;
    } cases[] = {
        {u"\t+1.5e2x", 150.0f}, {u"1e", 1.0f},       {u"2E+", 2.0f},
        {u"1.5e-2", 0.015f},    {u".5", 0.5f},       {u"-0.", -0.0f},
        {u"1,5", 1.0f},         {u"12e1.5", 120.0f}, {u"0x", 0.0f},
        {u"00012.50", 12.5f},   {u"1e-999", 0.0f},   {u"4e99999999999", INFINITY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToReal(WString(c.s)), c.expected) << std::u16string(c.s).size();
    }
    EXPECT_EQ(textToReal(WString(u"1e999")), INFINITY);
    EXPECT_EQ(textToReal(WString(u"-1e999")), -INFINITY);
    // Far more digits than a double holds, on both sides of the range.
    std::u16string huge = u"1" + std::u16string(400, u'0');
    EXPECT_EQ(textToReal(WString(huge.c_str())), INFINITY);
    std::u16string tiny = u"0." + std::u16string(400, u'0') + u"1";
    EXPECT_EQ(textToReal(WString(tiny.c_str())), 0.0f);
}

TEST(TextConversions, TextToRealReadsTextOfAnyLength) {
    // Longer than any small conversion buffer: 40 leading zeros, then the number.
    std::u16string zeros(40, u'0');
    EXPECT_EQ(textToReal(WString((zeros + u"12.5").c_str())), 12.5f);
    std::u16string longTail = u"3.25" + std::u16string(500, u'0') + u" trailing";
    EXPECT_EQ(textToReal(WString(longTail.c_str())), 3.25f);
    // Non-ASCII characters take several UTF-8 bytes and stop the number, not the read.
    std::u16string wide = u"-1.5" + std::u16string(40, u'\u20ac');
    EXPECT_EQ(textToReal(WString(wide.c_str())), -1.5f);
}

TEST(TextConversions, NarrowToWideConvertsUtf8) {
    char16_t* wide = narrowToWide("Gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80!");
    EXPECT_EQ(std::u16string(wide), u"Gr\u00fc\u00df \U0001F600!");
    heapRelease(wide);
    char16_t* empty = narrowToWide("");
    EXPECT_EQ(empty[0], 0);
    heapRelease(empty);
    char16_t* none = narrowToWide(nullptr);
    EXPECT_EQ(none[0], 0);
    heapRelease(none);
    char16_t* broken = narrowToWide("a\xff"
                                    "b");
    EXPECT_EQ(std::u16string(broken), u"a\ufffdb");
    heapRelease(broken);
}

} // namespace

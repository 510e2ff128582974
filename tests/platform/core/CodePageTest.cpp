// The ANSI code page (UTF-8): round trips through both calls, surrogate pairs, a lone
// surrogate, invalid byte sequences, and the size-query and too-small-buffer contract.
#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts text between UTF-16 and the ANSI code page and compares the results with tables of
// known bytes. Both helpers work the same way: a first call with a null buffer asks for the size,
// a second fills a buffer of just that size, and the counted terminator is then dropped. An empty
// text therefore has size 1, not 0. The helpers expect success, so the tests for short buffers and
// bad arguments call the two functions directly.
std::string toAnsi(const std::u16string& wide, BOOL* usedDefault = nullptr) {
    int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out.data(), n, nullptr, usedDefault),
              n);
    EXPECT_EQ(out.back(), '\0');
    out.pop_back();
    return out;
}

std::u16string toWide(const std::string& bytes) {
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, out.data(), n), n);
    EXPECT_EQ(out.back(), u'\0');
    out.pop_back();
    return out;
}

TEST(CodePage, TextRoundTripsThroughUtf8) {
    const std::u16string texts[] = {
        u"",
        u"ping 127.0.0.1",
        u"Gr\u00fc\u00dfe",
        u"\u20ac \u65e5\u672c",
        u"\U0001F600 and \U0010FFFF",
        u"\uFFFD\uFEFF",
    };
    for (const auto& t : texts) {
        EXPECT_EQ(toWide(toAnsi(t)), t);
    }
    // A round trip would pass with any reversible encoding; these fixed bytes pin it to UTF-8.
    EXPECT_EQ(toAnsi(u"\U0001F600"), "\xf0\x9f\x98\x80");
    EXPECT_EQ(toAnsi(u"\u00e9"), "\xc3\xa9");
}

TEST(CodePage, ALoneSurrogateBecomesTheDefaultCharacter) {
    struct {
        std::u16string wide;
        std::string ansi;
    } cases[] = {
        {std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
        {std::u16string(1, char16_t(0xDC00)), "?"},
        {std::u16string(1, char16_t(0xDBFF)), "?"},
        // A low half before the high half is two lone surrogates, not a pair.
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "??"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the call itself must set it; the plain
        // text below starts from TRUE for the same reason.
        BOOL usedDefault = FALSE;
        EXPECT_EQ(toAnsi(c.wide, &usedDefault), c.ansi);
        EXPECT_TRUE(usedDefault);
    }
    BOOL usedDefault = TRUE;
    toAnsi(u"plain", &usedDefault);
    EXPECT_FALSE(usedDefault);
}

TEST(CodePage, InvalidBytesBecomeReplacementCharacters) {
    // Each byte that fits no valid sequence gives its own U+FFFD, so E2 82 followed by x gives two
    // and then the x. The first literal is split because a hex escape would take the b as another
    // digit.
    struct {
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"a\xff"
         "b",
         u"a\uFFFDb"},
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                     // overlong slash
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xe2\x82", u"\uFFFD\uFFFD"},                     // cut short at the end
        {"\xe2\x82x", u"\uFFFD\uFFFDx"},
        {"\x80", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWide(c.bytes), c.wide) << c.bytes.size() << " bytes";
    }
}

TEST(CodePage, TooSmallBufferGivesZeroAndError122) {
    char narrow[4] = {'x', 'x', 'x', 'x'};
    SetLastError(0);
    // With its terminator "hello" needs 6 bytes and only 4 are there. The failed call must still
    // leave an empty string, while "hel" needs exactly 4 and fits.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"hello", -1, narrow, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(narrow[0], '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"hel", -1, narrow, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(narrow, "hel");
    char16_t wide[3];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(wide[0], u'\0');
    // An explicit count converts just that much, without a terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 2, wide, 3), 2);
    EXPECT_EQ(wide[1], u'b');
    // The euro sign takes three bytes in UTF-8, and the explicit count of 1 adds no terminator to
    // the size.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ac", 1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(CodePage, BadArgumentsAreRefused) {
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, -1, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, nullptr, 0), 0);
    // A null buffer is a size query only when its size is 0, and -1 is the negative count that
    // means terminated text.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 5), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -7, nullptr, 0), 0);
}

} // namespace

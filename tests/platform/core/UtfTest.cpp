// The one UTF-16 to UTF-8 encoder in its layout form: the bytes, and where each UTF-16
// position lands, for pairs, lone surrogates and NULs.
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the encoder that also gives offsets over a table of texts, then compares its bytes with
// those of the plain encoder. Each row lists one offset more than the text has UTF-16 units, the
// last being the length in bytes. A unit that cannot be encoded becomes the replacement string
// passed in.
struct OffsetCase {
    const char* name;
    std::u16string text;
    std::string bytes;
    std::vector<int> offsets;
};

TEST(Utf, TheLayoutFormGivesTheByteOffsetOfEveryPosition) {
    // In the pair row the emoji starts at byte 1 and takes four bytes, so positions 2 and 3 both
    // give 5.
    const OffsetCase cases[] = {
        {"empty", u"", "", {0}},
        {"ascii", u"ab", "ab", {0, 1, 2}},
        {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", {0, 2, 5}},
        {"a pair: its inside maps to its end",
         u"a\U0001F600b",
         "a\xF0\x9F\x98\x80"
         "b",
         {0, 1, 5, 5, 6}},
        {"a lone high surrogate",
         std::u16string(u"a") + char16_t(0xD800) + u"b",
         "a#b",
         {0, 1, 2, 3}},
        {"a lone low surrogate at the end",
         std::u16string(u"a") + char16_t(0xDC00),
         "a#",
         {0, 1, 2}},
        {"a high surrogate cut off by the count",
         std::u16string(u"\U0001F600").substr(0, 1),
         "#",
         {0, 1}},
        {"a NUL", std::u16string(u"a") + char16_t(0) + u"b", "a#b", {0, 1, 2, 3}},
    };
    for (const OffsetCase& c : cases) {
        // The leftover 99 shows that the call replaces the vector's content and does not append.
        std::vector<int> offsets{99};
        EXPECT_EQ(utf16ToUtf8WithOffsets(c.text.data(), c.text.size(), "#", offsets), c.bytes)
            << c.name;
        EXPECT_EQ(offsets, c.offsets) << c.name;
    }
}

TEST(Utf, BothFormsEncodeAlikeExceptForNul) {
    const std::u16string text = std::u16string(u"x\U00010348\u00FF") + char16_t(0xDFFF);
    std::vector<int> offsets;
    bool usedDefault = false;
    EXPECT_EQ(utf16ToUtf8(text.data(), static_cast<long>(text.size()), "?", &usedDefault),
              utf16ToUtf8WithOffsets(text.data(), text.size(), "?", offsets));
    EXPECT_TRUE(usedDefault);
    // The plain form keeps a NUL as a zero byte, where the other gives the replacement.
    const std::u16string nul(1, u'\0');
    EXPECT_EQ(utf16ToUtf8(nul.data(), 1, "?", nullptr), std::string(1, '\0'));
}

} // namespace

// The text the selections carry: line ends between CR LF and LF in both directions,
// and STRING's Latin-1 with '?' for what it cannot hold.
#include "platform/display/DesktopText.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopText, LfGoingOutAndCrLfComingIn) {
    struct Row {
        std::u16string text;
        std::u16string desktop;
        std::u16string window;
    };
    const Row rows[] = {
        {u"", u"", u""},
        {u"one line", u"one line", u"one line"},
        {u"a\r\nb", u"a\nb", u"a\r\nb"},
        {u"a\nb", u"a\nb", u"a\r\nb"},
        {u"a\rb", u"a\nb", u"a\r\nb"}, // a lone CR, as old Macintosh files have
        {u"\r\n\r\n", u"\n\n", u"\r\n\r\n"},
        {u"a\n\rb", u"a\n\nb", u"a\r\n\r\nb"}, // LF CR is two line ends, not one
        {u"a\r\r\nb", u"a\n\nb", u"a\r\n\r\nb"},
        {u"end\r", u"end\n", u"end\r\n"},
    };
    for (const Row& row : rows) {
        const std::string shown(row.text.begin(), row.text.end());
        EXPECT_EQ(desktopLineEnds(row.text), row.desktop) << shown;
        EXPECT_EQ(windowLineEnds(row.text), row.window) << shown;
        EXPECT_EQ(windowLineEnds(desktopLineEnds(row.text)), row.window) << shown;
    }
}

TEST(DesktopText, Latin1IsFirst256ElseQuestionMark) {
    EXPECT_EQ(latin1FromUtf16(u"caf\u00e9 \u00ff"), "caf\xe9 \xff");
    EXPECT_EQ(latin1FromUtf16(u"\u20ac5"), "?5");
    EXPECT_EQ(latin1FromUtf16(u"\U0001F600!"), "?!"); // one character, one mark
    EXPECT_EQ(latin1FromUtf16(std::u16string(1, char16_t(0xD800))), "?");
    EXPECT_EQ(utf16FromLatin1("caf\xe9 \xff"), u"caf\u00e9 \u00ff");
}

} // namespace

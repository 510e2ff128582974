// Editing without a window: selection clamping, line ends as one caret step, the limit
// and the single-line rule for pasted line ends.
#include "platform/controls/EditModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string all(const EditModel& m) {
    return m.text().slice(0, m.text().size());
}

void type(EditModel& m, const std::u16string& s) {
    m.replaceSelection(s.data(), s.size());
}

TEST(EditModel, SelectClampsAndKeepsLineEndsWhole) {
    EditModel m(true);
    m.setText(u"ab\r\ncd", 6);
    struct Case {
        std::ptrdiff_t anchor, caret;
        std::size_t start, end, caretAt;
    };
    const Case cases[] = {{0, -1, 0, 6, 6}, {1, 99, 1, 6, 6}, {5, 1, 1, 5, 1},   {3, 3, 2, 2, 2},
                          {-5, 0, 2, 2, 2}, {-1, 4, 2, 2, 2}, {99, 99, 6, 6, 6}, {0, 3, 0, 2, 2}};
    for (const Case& c : cases) {
        m.select(c.anchor, c.caret);
        EXPECT_EQ(m.selectionStart(), c.start) << c.anchor << "," << c.caret;
        EXPECT_EQ(m.selectionEnd(), c.end) << c.anchor << "," << c.caret;
        EXPECT_EQ(m.caret(), c.caretAt) << c.anchor << "," << c.caret;
    }
}

TEST(EditModel, BackspaceAndDeleteTakeALineEndAsOne) {
    EditModel m(true);
    m.setText(u"ab\r\ncd", 6);
    m.moveCaret(4, false);
    EXPECT_TRUE(m.deleteBackward());
    EXPECT_EQ(all(m), u"abcd");
    EXPECT_EQ(m.caret(), 2u);
    type(m, u"\r\n");
    m.moveCaret(2, false);
    EXPECT_TRUE(m.deleteForward());
    EXPECT_EQ(all(m), u"abcd");
    m.moveCaret(0, false);
    EXPECT_FALSE(m.deleteBackward());
    m.moveCaret(4, false);
    EXPECT_FALSE(m.deleteForward());
    EXPECT_EQ(m.nextPosition(1), 2u);
    EXPECT_EQ(m.previousPosition(0), 0u);
}

TEST(EditModel, SingleLineKeepsTextUpToTheFirstLineEnd) {
    EditModel m(false);
    type(m, u"host\r\nrest");
    EXPECT_EQ(all(m), u"host");
    m.setText(u"a\r\nb", 4); // a program may still set any text
    EXPECT_EQ(m.text().lineCount(), 2u);
}

TEST(EditModel, LimitCutsWhatDoesNotFit) {
    EditModel m(true);
    m.setLimit(5);
    type(m, u"abcdefg");
    EXPECT_EQ(all(m), u"abcde");
    m.select(1, 3);
    type(m, u"XYZW"); // two replaced, room for two more
    EXPECT_EQ(all(m), u"aXYde");
    m.setLimit(0);
    EXPECT_EQ(m.limit(), EditModel::defaultLimit);
}

TEST(EditModel, HomeAndEndStayOnTheCaretLine) {
    EditModel m(true);
    m.setText(u"one\r\ntwo\r\n", 10);
    EXPECT_EQ(m.lineHome(6), 5u);
    EXPECT_EQ(m.lineEnd(6), 8u);
    EXPECT_EQ(m.lineHome(10), 10u);
    EXPECT_EQ(m.lineEnd(0), 3u);
}

} // namespace

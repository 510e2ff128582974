// Editing without a window: selection clamping, line ends as one caret step, the limit,
// and a single-line edit's CR and LF as plain characters of its one line.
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
    m.setText(u"a\r\nb", 4); // a program may still set any text, and it stays one line
    EXPECT_EQ(m.text().lineCount(), 1u);
    EXPECT_EQ(m.text().lineLength(0), 4u);
    EXPECT_EQ(m.lineEnd(0), 4u);
}

TEST(EditModel, SingleLineTakesLineEndsAsCharacters) {
    // A CR and an LF set by the program, joined when the user deletes what stood between
    // them: still two characters of one line, each a caret step of its own.
    EditModel m(false);
    m.setText(u"\rX\n", 3);
    m.select(1, 2);
    EXPECT_TRUE(m.deleteBackward());
    EXPECT_EQ(all(m), u"\r\n");
    EXPECT_EQ(m.text().lineCount(), 1u);
    EXPECT_EQ(m.caret(), 1u);
    EXPECT_EQ(m.nextPosition(0), 1u);
    EXPECT_EQ(m.previousPosition(2), 1u);
    m.select(1, 1);
    EXPECT_EQ(m.caret(), 1u);
    type(m, u"\n"); // the user adds none
    EXPECT_EQ(all(m), u"\r\n");
    EXPECT_TRUE(m.deleteForward());
    EXPECT_EQ(all(m), u"\r");
    // The same text in a multi-line edit is a line end, one step wide.
    EditModel multi(true);
    multi.setText(u"\r\n", 2);
    multi.select(1, 1);
    EXPECT_EQ(multi.caret(), 0u);
    EXPECT_EQ(multi.nextPosition(0), 2u);
    EXPECT_EQ(multi.text().lineCount(), 2u);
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

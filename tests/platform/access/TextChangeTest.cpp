// The change between two texts of an edit, as the text events carry it: a table of
// typing, deleting, replacing and log lines added in front of or after others.
#include "platform/access/TextChange.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char32_t* before;
    const char32_t* now;
    std::size_t at, removed, inserted;
};

TEST(TextChange, RemovedAndInsertedSpan) {
    const Case cases[] = {
        {U"", U"4", 0, 0, 1},                    // typed into an empty box
        {U"12", U"123", 2, 0, 1},                // typed at the end
        {U"123", U"13", 1, 1, 0},                // one deleted inside
        {U"abc", U"axc", 1, 1, 1},               // one replaced
        {U"abc", U"abc", 3, 0, 0},               // nothing changed
        {U"hello", U"", 0, 5, 0},                // all cleared
        {U"aaa", U"aaaa", 0, 0, 1},              // a repeat slides to the start
        {U" b\n", U" a\n b\n", 0, 0, 3},         // a line in front of a like one
        {U" a\n", U" a\n b\n", 3, 0, 3},         // a line after the last
        {U" x\n y\n", U" y\n", 0, 3, 0},         // the first line removed
        {U"ab\nab\n", U"ab\nab\nab\n", 6, 0, 3}, // already at a line start
        {U"x \ny", U"x \n y", 3, 0, 1},          // a space typed at a line's start
    };
    for (const Case& c : cases) {
        const assistive::TextChange change = assistive::changeBetween(c.before, c.now);
        EXPECT_EQ(change.at, c.at) << std::u32string(c.now).size();
        EXPECT_EQ(change.removed, c.removed) << std::u32string(c.now).size();
        EXPECT_EQ(change.inserted, c.inserted) << std::u32string(c.now).size();
        // Whatever the place, the change turns the old text into the new one.
        std::u32string rebuilt = c.before;
        rebuilt.replace(change.at, change.removed,
                        std::u32string(c.now).substr(change.at, change.inserted));
        EXPECT_EQ(rebuilt, c.now);
    }
}

} // namespace

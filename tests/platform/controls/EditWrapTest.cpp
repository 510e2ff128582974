// Word wrapping without a window: where one line breaks into rows, the row index kept
// in step through replacements at any place, and the rows of a text kept in step
// through edits, each checked against working it all out again from scratch.
#include "platform/controls/EditWrap.h"
#include "platform/controls/EditRowIndex.h"
#include "platform/controls/EditRows.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// A font whose every character is `each` pixels wide, except 'W', which is four times
// as wide.
EditRows::Measure fixedWidth(int each) {
    auto prefix = [each](const std::u16string& text) {
        std::vector<int> widths;
        int x = 0;
        for (char16_t c : text) {
            x += c == u'W' ? 4 * each : each;
            widths.push_back(x);
        }
        return widths;
    };
    return {[prefix](const std::u16string& text) {
                auto widths = prefix(text);
                return widths.empty() ? 0 : widths.back();
            },
            prefix};
}

std::vector<std::u16string> rowsOf(const std::u16string& line, int width) {
    std::vector<std::size_t> starts = wrapRows(line, fixedWidth(1).prefixWidths(line), width);
    std::vector<std::u16string> rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.size();
        rows.push_back(line.substr(starts[i], end - starts[i]));
    }
    return rows;
}

TEST(EditWrap, BreaksAfterTheLastSpaceThatFitsOrAtTheEdge) {
    struct Case {
        std::u16string line;
        int width;
        std::vector<std::u16string> rows;
    };
    const std::u16string pair = u"\U0001F600";
    const Case cases[] = {
        {u"", 5, {u""}},
        {u"short", 5, {u"short"}},
        {u"abc def ghi", 7, {u"abc def ", u"ghi"}},
        {u"abc def ghi", 8, {u"abc def ", u"ghi"}}, // the space that ends a row hangs
        {u" Destination Host Unreachable (code#3)",
         25,
         {u" Destination Host ", u"Unreachable (code#3)"}},
        {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}}, // a word longer than the row
        {u"ab cdefghij", 4, {u"ab ", u"cdef", u"ghij"}},
        {u"   abcdef", 4, {u"   a", u"bcde", u"f"}}, // leading spaces are no break
        {u"ab    ", 2, {u"ab    "}},                 // trailing spaces hang on the last row
        {u"ab    cd", 2, {u"ab    ", u"cd"}},
        {u"a\tb", 2, {u"a\t", u"b"}},
        {u"abc", 0, {u"a", u"b", u"c"}}, // no room: a character a row
        {u"aW", 3, {u"a", u"W"}},        // a character wider than the row has one of its own
        {u"a" + pair + u"b", 2, {u"a", pair, u"b"}}, // a surrogate pair stays whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowsOf(c.line, c.width), c.rows)
            << std::string(c.line.begin(), c.line.end()) << " in " << c.width;
    }
}

TEST(EditWrap, MismatchedWidthsGiveOneRow) {
    EXPECT_EQ(wrapRows(u"abc def", {1, 2}, 2), (std::vector<std::size_t>{0}));
}

// The row index against a plain list of row counts, through random replacements.
TEST(EditRowIndex, AgreesWithAPlainListThroughReplacements) {
    std::mt19937 random(11);
    EditRowIndex index;
    std::vector<std::size_t> plain;
    for (int step = 0; step < 3000; ++step) {
        std::size_t from = plain.empty() ? 0 : random() % (plain.size() + 1);
        // Mostly the log's insertion at the top, sometimes anywhere.
        if (step % 3 == 0) {
            from = 0;
        }
        std::size_t removed =
            from == plain.size() ? 0 : random() % std::min<std::size_t>(3, plain.size() - from + 1);
        std::vector<std::size_t> rows(random() % 4);
        for (std::size_t& n : rows) {
            n = 1 + random() % 3;
        }
        index.replace(from, removed, rows);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(from),
                    plain.begin() + static_cast<std::ptrdiff_t>(from + removed));
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(from), rows.begin(), rows.end());
        ASSERT_EQ(index.lineCount(), plain.size());
        std::size_t total = std::accumulate(plain.begin(), plain.end(), std::size_t{0});
        ASSERT_EQ(index.rowCount(), total);
        if (step % 50 != 0) {
            continue;
        }
        std::size_t row = 0;
        for (std::size_t line = 0; line < plain.size(); ++line) {
            ASSERT_EQ(index.firstRow(line), row) << "step " << step << " line " << line;
            for (std::size_t k = 0; k < plain[line]; ++k) {
                ASSERT_EQ(index.lineOfRow(row + k), line) << "step " << step;
            }
            row += plain[line];
        }
        ASSERT_EQ(index.firstRow(plain.size()), total);
    }
}

// Rows kept in step edit by edit equal rows worked out afresh for the same text.
TEST(EditRows, IncrementalRowsEqualFreshOnes) {
    std::mt19937 random(5);
    const std::u16string pieces[] = {u"ab ", u"cdefgh", u"\r\n", u" ",
                                     u"\r",  u"\n",     u"W",    u"x y z"};
    EditText text;
    EditRows rows;
    EditRows::Measure measure = fixedWidth(1);
    for (int step = 0; step < 2000; ++step) {
        std::size_t size = text.size();
        std::size_t from = random() % (size + 1);
        std::size_t to = std::min(size, from + random() % 4);
        if (step % 4 == 0) {
            from = to = 0; // the log's insertion at the top
        }
        std::u16string added;
        for (std::size_t n = random() % 3; n > 0; --n) {
            added += pieces[random() % std::size(pieces)];
        }
        text.replace(from, to, added.data(), added.size());
        if (step % 3 != 0) { // sometimes several edits between two looks
            continue;
        }
        rows.update(text, text.takeLineChange(), true, 6, nullptr, measure);
        EditText copy;
        std::u16string all = text.slice(0, text.size());
        copy.replace(0, 0, all.data(), all.size());
        EditRows fresh;
        fresh.update(copy, copy.takeLineChange(), true, 6, nullptr, measure);
        ASSERT_EQ(rows.count(), fresh.count()) << "step " << step;
        for (std::size_t row = 0; row < fresh.count(); ++row) {
            ASSERT_EQ(rows.start(row), fresh.start(row)) << "step " << step << " row " << row;
            ASSERT_EQ(rows.end(row), fresh.end(row)) << "step " << step << " row " << row;
            ASSERT_EQ(rows.rowOf(fresh.start(row)), row) << "step " << step;
        }
    }
}

TEST(EditRows, WithoutWrappingARowIsALine) {
    EditText text;
    text.replace(0, 0, u"one two three\r\nfour", 19);
    EditRows rows;
    rows.update(text, text.takeLineChange(), false, 3, nullptr, fixedWidth(1));
    EXPECT_EQ(rows.count(), 2u);
    EXPECT_EQ(rows.end(0), 13u);
    EXPECT_TRUE(rows.endsWithLineBreak(0));
    EXPECT_FALSE(rows.endsWithLineBreak(1));
    // Wrapping switched on, then a narrower and a wider text area.
    rows.update(text, text.takeLineChange(), true, 8, nullptr, fixedWidth(1));
    EXPECT_EQ(rows.count(), 3u); // "one two ", "three", "four"
    EXPECT_FALSE(rows.endsWithLineBreak(0));
    EXPECT_TRUE(rows.endsWithLineBreak(1));
    EXPECT_EQ(rows.rowOf(8), 1u); // where a line wraps starts the next row
    rows.update(text, text.takeLineChange(), true, 4, nullptr, fixedWidth(1));
    EXPECT_EQ(rows.count(), 5u); // "one ", "two ", "thre", "e", "four"
    rows.update(text, text.takeLineChange(), true, 100, nullptr, fixedWidth(1));
    EXPECT_EQ(rows.count(), 2u);
}

} // namespace

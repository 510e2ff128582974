// The edit text's characters and CR LF line index against a plain string model, over
// random replacements that make and break line ends at every edge.
#include "platform/controls/EditText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Builds the expected line index straight from the string: 0 first, then the position after each
// CR LF, so "ab\r\ncd" gives {0, 4}. The loop tests i + 1 < size() rather than i < size() - 1,
// which would wrap round on an empty string.
std::vector<std::size_t> modelStarts(const std::u16string& s) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == u'\r' && s[i + 1] == u'\n') {
            starts.push_back(i + 2);
        }
    }
    return starts;
}

// A failed ASSERT leaves only this helper, and the calling test runs on.
void expectSame(const EditText& text, const std::u16string& model) {
    ASSERT_EQ(text.size(), model.size());
    ASSERT_EQ(text.slice(0, text.size()), model);
    std::vector<std::size_t> starts = modelStarts(model);
    ASSERT_EQ(text.lineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(text.lineStart(line), starts[line]) << "line " << line;
    }
    for (std::size_t i = 0; i <= model.size(); ++i) {
        std::size_t expected = 0;
        while (expected + 1 < starts.size() && starts[expected + 1] <= i) {
            ++expected;
        }
        ASSERT_EQ(text.lineOf(i), expected) << "index " << i;
    }
}

TEST(EditText, LinesAreCrLfPairsOnly) {
    struct Case {
        std::u16string text;
        std::size_t lines;
        std::size_t lastLength;
    };
    // A text that ends in CR LF has an empty last line, and in "a\r\r\nb" only the second CR pairs
    // with the LF.
    const Case cases[] = {{u"", 1, 0},         {u"a", 1, 1},       {u"a\r\n", 2, 0},
                          {u"a\nb", 1, 3},     {u"a\rb", 1, 3},    {u"\r\n\r\n", 3, 0},
                          {u"ab\r\ncd", 2, 2}, {u"a\r\r\nb", 2, 1}};
    for (const Case& c : cases) {
        EditText text;
        text.replace(0, 0, c.text.data(), c.text.size());
        EXPECT_EQ(text.lineCount(), c.lines);
        EXPECT_EQ(text.lineLength(text.lineCount() - 1), c.lastLength);
    }
}

TEST(EditText, SplittingAndJoiningAPair) {
    EditText text;
    std::u16string model = u"ab\r\ncd";
    text.replace(0, 0, model.data(), model.size());
    text.replace(3, 3, u"x", 1); // between CR and LF
    model.insert(3, u"x");
    expectSame(text, model);
    text.replace(3, 4, nullptr, 0); // joins them again
    model.erase(3, 1);
    expectSame(text, model);
    // The new CR pairs with the old LF just outside the replaced range, so the second line now
    // starts at 5 instead of 4.
    text.replace(2, 3, u"\n\r", 2); // ab \n \r \n cd
    model.replace(2, 1, u"\n\r");
    expectSame(text, model);
}

TEST(EditText, RandomReplacementsMatchAStringModel) {
    // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    const char16_t alphabet[] = {u'a', u'b', u'\r', u'\n'};
    EditText text;
    std::u16string model;
    for (int step = 0; step < 3000; ++step) {
        std::size_t from = model.empty() ? 0 : random() % (model.size() + 1);
        // At most five characters are replaced, never past the end: with size 10 and from 8, to is
        // 8, 9 or 10. At the end of the text it is a pure insertion.
        std::size_t to =
            from + (model.size() > from
                        ? random() % (std::min<std::size_t>(5, model.size() - from) + 1)
                        : 0);
        // Up to a dozen characters, so that one replacement may make several line ends.
        std::u16string insert;
        for (std::size_t n = random() % 13; n > 0; --n) {
            insert += alphabet[random() % 4];
        }
        text.replace(from, to, insert.data(), insert.size());
        model.replace(from, to - from, insert);
        // The comparison looks up every index, so a long text is compared only at each 50th step.
        if (step % 50 == 0 || model.size() < 40) {
            expectSame(text, model);
        }
    }
    // The last step is 2999, no multiple of 50, so the final text needs a check of its own.
    expectSame(text, model);
}

} // namespace

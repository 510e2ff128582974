// The text type: construction, the clamping rules of positions and indices, the buffer
// rules of the in-place edits, the replace and split operations, and buffers that are
// handed back and used again, also across threads.
#include "runtime/WString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Copies up to the first zero character, so comparisons show the content and not the stored
// length; tests that care about length() check it separately.
std::u16string text(const WString& s) {
    return std::u16string(s.chars());
}

TEST(WString, EmptyStringHoldsOneZeroCharacter) {
    WString s;
    EXPECT_EQ(s.length(), 0);
    EXPECT_TRUE(s.isEmpty());
    // Stops the test on a null pointer, because the next line reads through it.
    ASSERT_NE(s.chars(), nullptr);
    EXPECT_EQ(s.chars()[0], 0);
    // A null source pointer must count as the empty text. The cast gives the literal the character
    // pointer type.
    WString fromNull(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(fromNull.isEmpty());
    ASSERT_NE(fromNull.chars(), nullptr);
}

// Checks copy construction and copy assignment alike: each copy's address must differ from the
// source's, and an edit of b must not show in a or c.
TEST(WString, CopiesNeverShareABuffer) {
    WString a(u"abc");
    WString b(a);
    WString c;
    c = a;
    EXPECT_NE(a.chars(), b.chars());
    EXPECT_NE(a.chars(), c.chars());
    // Positions count from 1, so this removes the "a".
    b.deleteRange(1, 1);
    EXPECT_EQ(text(a), u"abc");
    EXPECT_EQ(text(b), u"bc");
    EXPECT_EQ(text(c), u"abc");
}

TEST(WString, MoveLeavesSourceValidAndEmpty) {
    WString a(u"abc");
    WString b(std::move(a));
    EXPECT_EQ(text(b), u"abc");
    EXPECT_TRUE(a.isEmpty());
    ASSERT_NE(a.chars(), nullptr);
    EXPECT_EQ(a.chars()[0], 0);
    WString c(u"x");
    c = std::move(b);
    EXPECT_EQ(text(c), u"abc");
    EXPECT_TRUE(b.isEmpty());
    // A moved-from string must also accept edits, not merely read as empty.
    b.append(WString(u"ok"));
    EXPECT_EQ(text(b), u"ok");
}

TEST(WString, AssignShorterKeepsBufferAndLongerReallocates) {
    WString s(u"abcdef");
    // Kept to compare addresses; it is never read through, since a later edit may replace the
    // buffer.
    const char16_t* before = s.chars();
    s.assign(u"ab");
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(text(s), u"ab");
    EXPECT_EQ(s.chars(), before);
    // Longer than the two characters now held, so the address may change here and only the text is
    // checked.
    s.assign(WString(u"abcd"));
    EXPECT_EQ(text(s), u"abcd");
    // Source and target are one object, so the text must not be dropped before it has been copied.
    s.assign(s);
    EXPECT_EQ(text(s), u"abcd");
    // A text that lies inside the string's own buffer.
    s.assign(s.chars() + 2);
    EXPECT_EQ(text(s), u"cd");
    // From another string: a text no longer than the current one keeps the buffer.
    const char16_t* kept = s.chars();
    s.assign(WString(u"z"));
    EXPECT_EQ(s.chars(), kept);
    EXPECT_EQ(text(s), u"z");
    // The empty text follows the same rule: the buffer stays, and its first character becomes
    // zero.
    s.assign(WString());
    EXPECT_EQ(s.chars(), kept);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.chars()[0], 0);
}

// The argument is the string being edited, so its original text must be used even while the length
// and the buffer change. Inserting "abab" into itself after two characters gives "ab" + "abab" +
// "ab".
TEST(WString, AppendAndInsertMayTakeThemselves) {
    WString s(u"ab");
    s.append(s);
    EXPECT_EQ(text(s), u"abab");
    s.insertAt(2, s);
    EXPECT_EQ(text(s), u"abababab");
    EXPECT_EQ(s.length(), 8);
}

// Texts of at most one character live inside the string and longer ones in a buffer of
// their own: every edit that crosses that line, either way, keeps the text whole.
TEST(WString, EditsAcrossTheOneCharacterLine) {
    WString s;
    s.assign(u"a");
    EXPECT_EQ(text(s), u"a");
    // The source is the single character inside the very string that has to move to a longer
    // buffer.
    s.append(s);
    EXPECT_EQ(text(s), u"aa");
    s.deleteRange(1, 1);
    EXPECT_EQ(text(s), u"a");
    s.assign(u"xyz");
    // The source pointer lies in the string's own buffer, and the one character it leads to must
    // survive the assignment.
    s.assign(s.chars() + 2);
    EXPECT_EQ(text(s), u"z");
    s.insertAt(0, WString(u"w"));
    EXPECT_EQ(text(s), u"wz");
    // Deleting both characters of "wz" empties the string first, so the insertion starts from
    // nothing.
    s.deleteRange(1, 2);
    s.insertAt(0, WString(u"q"));
    EXPECT_EQ(text(s), u"q");
    s.insertAt(1, s);
    EXPECT_EQ(text(s), u"qq");
    EXPECT_EQ(text(WString(u"abc").substring(2, 1)), u"b");
    EXPECT_EQ(text(WString(u"a", 1)), u"a");
    // The second argument limits how many characters are taken: 2 of "abc" gives "ab", and 0 gives
    // the empty text.
    EXPECT_EQ(text(WString(u"abc", 2)), u"ab");
    EXPECT_TRUE(WString(u"abc", 0).isEmpty());

    // Moves of a short and of a long text, in both directions.
    WString shortText(u"s");
    WString longText(u"long");
    WString moved(std::move(shortText));
    EXPECT_EQ(text(moved), u"s");
    EXPECT_TRUE(shortText.isEmpty());
    moved = std::move(longText);
    EXPECT_EQ(text(moved), u"long");
    // Fills a moved-from string by move assignment; the next move then puts a short text over the
    // long one that moved holds.
    longText = WString(u"t");
    moved = std::move(longText);
    EXPECT_EQ(text(moved), u"t");
    EXPECT_TRUE(longText.isEmpty());
    longText.append(WString(u"again"));
    EXPECT_EQ(text(longText), u"again");
}

// One row for a position and count operation on "abcde"; the substring and the delete tables share
// it.
struct RangeCase {
    std::int32_t pos;
    std::int32_t count;
    const char16_t* expected;
};

class SubstringOfAbcde : public testing::TestWithParam<RangeCase> {};

TEST_P(SubstringOfAbcde, ClampsToTheText) {
    const WString s(u"abcde");
    EXPECT_EQ(text(s.substring(GetParam().pos, GetParam().count)), GetParam().expected);
    EXPECT_EQ(text(s), u"abcde");
}

// Position 4 with count 10 has two characters left and gives "de"; positions 0 and 6 lie outside
// and give nothing. A count of 0 gives nothing, yet -5 gives one character. Position 1 with
// INT32_MAX would overflow a 32-bit sum of the two, so the clamp must cope with that.
INSTANTIATE_TEST_SUITE_P(Table, SubstringOfAbcde,
                         testing::Values(RangeCase{2, 3, u"bcd"}, RangeCase{4, 10, u"de"},
                                         RangeCase{5, 1, u"e"}, RangeCase{6, 1, u""},
                                         RangeCase{0, 2, u""}, RangeCase{2, 0, u""},
                                         RangeCase{2, -5, u"b"}, RangeCase{1, INT32_MAX, u"abcde"},
                                         RangeCase{INT32_MIN, 1, u""}));

class DeleteRangeOfAbcde : public testing::TestWithParam<RangeCase> {};

// The address is taken before the edit and compared after it: even a deletion that empties the
// string must leave the buffer where it is.
TEST_P(DeleteRangeOfAbcde, ClampsAndNeverReallocates) {
    WString s(u"abcde");
    const char16_t* before = s.chars();
    s.deleteRange(GetParam().pos, GetParam().count);
    EXPECT_EQ(text(s), GetParam().expected);
    EXPECT_EQ(s.length(), static_cast<std::int32_t>(std::u16string(GetParam().expected).size()));
    EXPECT_EQ(s.chars(), before);
}

// Unlike substring, a count of 0 or below deletes one character: position 3 with 0 or -9 turns
// "abcde" into "abde". Positions 0 and 6 lie outside the text and change nothing.
INSTANTIATE_TEST_SUITE_P(Table, DeleteRangeOfAbcde,
                         testing::Values(RangeCase{2, 2, u"ade"}, RangeCase{4, 10, u"abc"},
                                         RangeCase{3, 0, u"abde"}, RangeCase{3, -9, u"abde"},
                                         RangeCase{6, 1, u"abcde"}, RangeCase{0, 1, u"abcde"},
                                         RangeCase{1, INT32_MAX, u""}));

// The index is the number of characters before the insertion: 1 puts "XY" after the "a". Anything
// below 0 acts as 0, and anything above the length of 3 acts as 3.
TEST(WString, InsertAtClampsTheIndex) {
    struct {
        std::int32_t index;
        const char16_t* expected;
    } cases[] = {{1, u"aXYbc"}, {0, u"XYabc"}, {-4, u"XYabc"}, {3, u"abcXY"}, {99, u"abcXY"}};
    for (const auto& c : cases) {
        WString s(u"abc");
        s.insertAt(c.index, WString(u"XY"));
        EXPECT_EQ(text(s), c.expected) << "index " << c.index;
        EXPECT_EQ(s.length(), 5);
    }
}

// In "abcabc", "bc" starts at 2 and 5, so a search from 3 gives 5 and one from 6 gives 0, the
// answer for not found. Starts of 0 and -3 act as 1.
TEST(WString, FindGivesOneBasedPositions) {
    const WString s(u"abcabc");
    const WString bc(u"bc");
    struct {
        std::int32_t from;
        std::int32_t expected;
    } cases[] = {{1, 2}, {2, 2}, {3, 5}, {6, 0}, {7, 0}, {0, 2}, {-3, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.find(bc, c.from), c.expected) << "from " << c.from;
    }
    // An empty pattern is found at the start position itself as long as a character stands there:
    // 2 in "abc" gives 2, but 4 gives 0, and an empty text has no such position.
    EXPECT_EQ(WString(u"abc").find(WString(), 2), 2);
    EXPECT_EQ(WString(u"abc").find(WString(), 4), 0);
    EXPECT_EQ(WString().find(WString(), 1), 0);
    // The pattern is one character longer than the text, so no position can match.
    EXPECT_EQ(s.find(WString(u"abcabcx"), 1), 0);
}

// The search goes on after each replaced part: "aaaa" holds two matches of "aa" and becomes "bb",
// while "aaa" with "a" to "aa" ends at six characters instead of growing without end.
TEST(WString, ReplaceAllNeverSearchesTheReplacement) {
    struct {
        const char16_t* subject;
        const char16_t* pattern;
        const char16_t* replacement;
        const char16_t* expected;
    } cases[] = {
        {u"a-b-c", u"-", u"+-+", u"a+-+b+-+c"},
        {u"aaaa", u"aa", u"b", u"bb"},
        {u"aaa", u"a", u"aa", u"aaaaaa"},
        {u"x--y", u"-", u"", u"xy"},
        {u"abc", u"", u"<>", u"<><><>"}, // an empty pattern replaces every character
        {u"abc", u"", u"", u""},
        {u"", u"", u"x", u""},
        {u"abc", u"zz", u"y", u"abc"},
    };
    for (const auto& c : cases) {
        WString s(c.subject);
        s.replaceAll(WString(c.pattern), WString(c.replacement));
        // Standard narrow streams cannot print UTF-16 strings, so a failure is labelled with the
        // pattern's length.
        EXPECT_EQ(text(s), c.expected) << "pattern '" << std::u16string(c.pattern).size() << "'";
    }
    WString self(u"abab");
    // The pattern is the subject itself and must keep its meaning while the subject is rewritten.
    self.replaceAll(self, WString(u"x"));
    EXPECT_EQ(text(self), u"x");
}

// The returned head is the part before the separator, and the string keeps what follows. With "=>"
// the cut is at "=", so "a=>b" leaves ">b". When the separator is absent, the head is the whole
// text and the string stays unchanged.
TEST(WString, SplitFirstTakesOnlyTheSeparatorsFirstCharacter) {
    struct {
        const char16_t* subject;
        const char16_t* separator;
        const char16_t* head;
        const char16_t* rest;
    } cases[] = {
        {u"key=value", u"=", u"key", u"value"}, {u"a=>b", u"=>", u"a", u">b"},
        {u"abc", u";", u"abc", u"abc"},         {u"=x", u"=", u"", u"x"},
        {u"a;b;c", u";", u"a", u"b;c"},         {u"ab=", u"=", u"ab", u""},
    };
    for (const auto& c : cases) {
        WString s(c.subject);
        WString head = s.splitFirst(WString(c.separator));
        EXPECT_EQ(text(head), c.head);
        EXPECT_EQ(text(s), c.rest);
    }
}

TEST(WString, ConcatAndEqualsLeaveTheirInputs) {
    WString a;
    WString b(u"abc");
    EXPECT_EQ(text(concat(a, b)), u"abc");
    EXPECT_EQ(text(concat(b, b)), u"abcabc");
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(text(b), u"abc");
    EXPECT_TRUE(textEquals(WString(u"abc"), b));
    EXPECT_FALSE(textEquals(WString(u"Abc"), b));
    // A mere prefix is not equal, so the lengths must count too.
    EXPECT_FALSE(textEquals(WString(u"ab"), b));
    EXPECT_TRUE(textEquals(WString(), WString(u"")));
    EXPECT_EQ(wideLength(u"hello"), 5);
    EXPECT_EQ(wideLength(nullptr), 0);
}

// Strings of every short length (inside the string, cached, and past the cached ones)
// are made, partly released and made again, so released buffers come back into use:
// each string must still hold its own text in a buffer no other live string has.
TEST(WStringBuffers, ReusedBuffersAreNeverShared) {
    // The two vectors run in parallel: expected[i] is the text live[i] must hold, so every
    // addition and removal is made in both.
    std::vector<WString> live;
    std::vector<std::u16string> expected;
    for (int round = 0; round < 4; ++round) {
        for (int n = 0; n < 72; ++n) {
            // Each round uses its own letter, "a" to "d", so text left over from an earlier round
            // would show in the comparison.
            std::u16string t(static_cast<std::size_t>(n), static_cast<char16_t>(u'a' + round));
            live.emplace_back(t.c_str());
            expected.push_back(t);
        }
        // Runs backwards so that an erase shifts only elements already visited. The test comes
        // before the decrement, which keeps the unsigned index from wrapping at 0.
        for (std::size_t i = live.size(); i-- > 0;) {
            if (i % 3 == static_cast<std::size_t>(round % 3)) {
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(text(live[i]), expected[i]);
        // Each pair is compared once. Texts kept inside their string differ in address too,
        // because the strings are separate objects.
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            EXPECT_NE(live[i].chars(), live[j].chars());
        }
    }
}

// A string made on one thread may be released on another, both ways, and a thread that
// ends gives its spare buffers back (the leak checker of the sanitizer build sees it).
TEST(WStringBuffers, StringsMayCrossThreads) {
    std::vector<WString> fromWorker;
    std::vector<WString> toWorker(20, WString(u"main"));
    // The worker uses both vectors by reference, and this thread leaves them alone until the join.
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            fromWorker.emplace_back(u"worker");
            WString scratch(u"gone");
        }
        // Releases on the worker the strings that the main thread made.
        toWorker.clear();
    });
    // The join comes before the first read: the worker has then finished with the vectors, and its
    // strings must outlive it.
    worker.join();
    ASSERT_EQ(fromWorker.size(), 20u);
    for (const WString& s : fromWorker) {
        EXPECT_EQ(text(s), u"worker");
    }
    fromWorker.clear();
    // Made right after strings of the same length were released, so it may get one of their
    // buffers.
    WString after(u"worker");
    EXPECT_EQ(text(after), u"worker");
}

} // namespace

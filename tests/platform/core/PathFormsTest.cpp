// The path conversion between Linux bytes and the handheld's form: every Linux path
// comes back exactly, the escape is used where it must be and nowhere else, and no
// handheld path gains a NUL byte or a separator from an escape.
#include "platform/core/PathForms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::u16string handheld(const std::string& bytes) {
    return handheldPath(bytes.data(), bytes.size());
}

TEST(PathForms, EachLinuxPathHasItsHandheldForm) {
    struct Row {
        std::string linux;
        std::u16string handheld;
    };
    const Row rows[] = {
        {"/home/user/tolvan", u"\\home\\user\\tolvan"},
        {"/caf\xc3\xa9/\xf0\x9f\x98\x80", u"\\caf\u00e9\\\U0001F600"},
        // A backslash in a name is no separator.
        {"/a\\b/tolvan", u"\\a\uF75Cb\\tolvan"},
        // Bytes that start no valid UTF-8 sequence, each on its own.
        {"/x\xff\xfe", u"\\x\uF7FF\uF7FE"},
        {"/cut\xc3", u"\\cut\uF7C3"},
        {"/\xc0\xaf", u"\\\uF7C0\uF7AF"},           // an overlong slash
        {"/\xed\xa0\x80", u"\\\uF7ED\uF7A0\uF780"}, // an encoded surrogate
        // A character of the escape range itself is escaped byte by byte.
        {"/\xef\x9c\x80\xef\x9f\xbf", u"\\\uF7EF\uF79C\uF780\uF7EF\uF79F\uF7BF"},
        {"/\xef\x9d\x9c", u"\\\uF7EF\uF79D\uF79C"}, // U+F75C, the escaped backslash
        // Just outside the range, characters stand for themselves.
        {"/\xef\x9b\xbf\xef\xa0\x80", u"\\\uF6FF\uF800"},
        {"", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(handheld(row.linux), row.handheld) << row.linux;
        EXPECT_EQ(linuxPath(row.handheld.c_str()), row.linux) << row.linux;
    }
}

TEST(PathForms, AnyLinuxBytesComeBackExactly) {
    std::mt19937 random(20240611);
    // Bytes weighted towards the ones that matter: separators, escapes, lead and
    // continuation bytes, and the UTF-8 form of the escape range.
    const std::string interesting = "/\\\x80\xbf\xc3\xa9\xef\x9c\x9f\xed\xf0\xf4\xff.a";
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) {
            unsigned pick = random() % 3;
            char c = pick == 0 ? interesting[random() % interesting.size()]
                               : static_cast<char>(1 + random() % 255);
            bytes += c;
        }
        std::u16string wide = handheld(bytes);
        ASSERT_EQ(linuxPath(wide.c_str()), bytes) << "round " << round;
        ASSERT_EQ(wide.find(u'/'), std::u16string::npos);
    }
}

TEST(PathForms, HandheldTextThatNoLinuxNameGivesStaysHarmless) {
    struct Row {
        std::u16string handheld;
        std::string linux;
    };
    const Row rows[] = {
        // U+F700 and the escaped slash stand for themselves: no NUL cuts the path and
        // no slash splits a name.
        {u"a\uF700b", "a\xef\x9c\x80"
                      "b"},
        {u"a\uF72Fb", "a\xef\x9c\xaf"
                      "b"},
        {u"dir/name\\x", "dir/name/x"},
        {u"lone\xD800!", "lone?!"},
        {u"low\xDC00", "low?"},
        {u"pair\xD83D\xDE00", "pair\xf0\x9f\x98\x80"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(linuxPath(row.handheld.c_str()), row.linux);
    }
    EXPECT_EQ(linuxPath(nullptr), "");
}

} // namespace

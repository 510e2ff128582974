// The wide command line built from the process's arguments: plain arguments joined by
// one space, quoting only where an argument would otherwise not read back the same.
#include "platform/entry/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    std::vector<const char*> arguments; // after the program's name
    std::u16string expected;
};

TEST(EntryCommandLine, JoinsAndQuotesArguments) {
    const Case cases[] = {
        {{}, u""},
        {{"one"}, u"one"},
        {{"one", "two"}, u"one two"},
        {{"with space"}, u"\"with space\""},
        {{""}, u"\"\""},
        {{"say \"hi\""}, u"\"say \\\"hi\\\"\""},
        {{"C:\\dir\\"}, u"C:\\dir\\"},
        {{"a dir\\"}, u"\"a dir\\\\\""},
        {{"back\\\"quote"}, u"\"back\\\\\\\"quote\""},
        {{"h\xc3\xa4lsa"}, u"h\u00e4lsa"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"tolvan"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        argv.push_back(nullptr);
        EXPECT_EQ(buildCommandLine(static_cast<int>(argv.size()) - 1, argv.data()), c.expected)
            << "arguments: " << c.arguments.size();
    }
}

TEST(EntryCommandLine, NoArgumentVectorGivesEmptyLine) {
    EXPECT_EQ(buildCommandLine(0, nullptr), u"");
    EXPECT_EQ(buildCommandLine(3, nullptr), u"");
}

} // namespace

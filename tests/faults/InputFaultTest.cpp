// Odd host and count texts typed into the whole program: empty, one character, the
// longest name a resolver takes and one longer, ten thousand characters, non-ASCII and
// control characters for the host; empty, negative, zero, huge, zero-padded and
// non-numeric counts. Name lookups run in a namespace with no interface at all.
#include "tests/faults/FaultHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace {

// Both patterns are used with regex_match, so a whole log line must fit, its leading blank
// included; the times themselves may be any digits.
const std::regex replyLine(R"( 127\.0\.0\.1: size=32 time=\d+)");
const std::regex timesLine(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])");
const std::string unknownHost = " Destination Host Unknown (code#2)";

// Dot-separated labels of 63 letters, cut to the length asked for.
std::u16string longName(std::size_t length) {
    // Every 64th character is a dot: longName(253) has dots at indexes 63, 127 and 191 and ends in
    // a label of 61 letters. The length must be at least 1, as back() needs a character.
    std::u16string name;
    while (name.size() < length) {
        name += name.size() % 64 == 63 ? u'.' : u'a';
    }
    // A length that is a multiple of 64 would end in a dot; swapping in a letter keeps the length
    // and leaves no trailing dot.
    if (name.back() == u'.') {
        name.back() = u'b';
    }
    return name;
}

TEST(InputFaults, UnresolvableHostLogsCode2) {
    struct Case {
        const char* what;
        std::u16string host;
        bool paste = false; // one paste: typing costs more per character as a text grows
    };
    // The control-character text is written in two pieces because a hex escape takes every hex
    // digit after it: joined, \x7f and c would be read as the single character \x7fc.
    const Case cases[] = {
        {"empty", u""},
        {"one character", u"a"},
        {"253 characters", longName(253)},
        {"254 characters", longName(254)},
        {"10000 characters", longName(10000), true},
        {"1000 characters typed one by one", longName(1000)},
        {"non-ASCII", u"h\u00f6st.\u043f\u0438\u043d\u0433.\u4f8b"},
        {"control characters", u"a\tb\x01\x7f"
                               u"c"},
        {"blanks only", u"   "},
    };
    for (const Case& c : cases) {
        auto started = std::chrono::steady_clock::now();
        ProgramReport report = runProgram([&](HeadlessDisplay& display) {
            std::string whyNot;
            // Entered in the child, so the test process keeps its own network, and before the
            // click, so the lookup already runs without interfaces.
            if (!enterNetworkWithoutLoopback(&whyNot)) {
                refuseInChild(display, whyNot);
                return;
            }
            if (c.paste) {
                pasteHost(display, c.host);
            } else {
                typeHost(display, c.host);
            }
            display.click(spot::pingX, spot::pingY);
        });
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Asked before the checks on the run, since a refused set-up ends the child early. The
        // skip leaves the whole test, so later cases are not tried either.
        if (!skipReason(report).empty()) {
            GTEST_SKIP() << skipReason(report);
        }
        ASSERT_TRUE(report.finished) << c.what << ": " << report.childErrors;
        EXPECT_EQ(report.exitCode, 0) << c.what;
        // Without ICMP the run stops before the lookup, so only the log checks are passed over;
        // the next case still has to finish with exit code 0.
        if (icmpUnavailable(report)) {
            continue;
        }
        EXPECT_EQ(report.logLines, std::vector<std::string>{unknownHost}) << c.what;
        // One log line and position 1 together show that the run ended at its first request.
        EXPECT_EQ(report.progressPosition, 1) << c.what;
        EXPECT_LT(seconds, 30.0) << c.what;
    }
}

TEST(InputFaults, TheHostBoxHoldsTenThousandPastedCharacters) {
    const std::u16string host = longName(10000);
    ProgramReport report = runProgram([&](HeadlessDisplay& display) { pasteHost(display, host); });
    ASSERT_TRUE(report.finished) << report.childErrors;
    // The host holds only ASCII letters and dots, so narrowing it character by character loses
    // nothing.
    EXPECT_EQ(report.hostText, std::string(host.begin(), host.end()));
}

struct CountCase {
    const char* count;
    std::vector<std::string> fixedLines; // the lines above the replies
    int replies;
    bool timesLine;
};

TEST(InputFaults, EveryCountTextGetsItsDefinedLog) {
    // Leading blanks and zeros are passed over and reading stops at the first non-digit, so "2x"
    // gives 2 replies and "abc" none, while the sent field repeats the text as typed.
    const CountCase cases[] = {
        {"", {" Packs: sent[] recieved[0] lost[0]"}, 0, false},
        {"0", {" Packs: sent[0] recieved[0] lost[0]"}, 0, false},
        {"abc", {" Packs: sent[abc] recieved[0] lost[0]"}, 0, false},
        {"-3", {}, 0, false}, // no pass, and the final index 0 is not -3: nothing at all
        {"04", {" Packs: sent[04] recieved[4] lost[0]"}, 4, true},
        {"2x", {" Packs: sent[2x] recieved[2] lost[0]"}, 2, true},
        {" 3", {" Packs: sent[ 3] recieved[3] lost[0]"}, 3, true},
    };
    for (const CountCase& c : cases) {
        ProgramReport report = runProgram([&](HeadlessDisplay& display) {
            typeHost(display, u"127.0.0.1");
            std::string count(c.count);
            replaceCount(display, std::u16string(count.begin(), count.end()));
            display.click(spot::pingX, spot::pingY);
        });
        ASSERT_TRUE(report.finished) << c.count << ": " << report.childErrors;
        if (icmpUnavailable(report)) {
            GTEST_SKIP() << "no permission for ICMP sockets here";
        }
        // The run must leave the typed text as it was: "04" does not become "4".
        EXPECT_EQ(report.countText, c.count);
        // For "04" this is 1 fixed line, 1 times line and 4 replies, 6 in all; for "-3" it is 0.
        // The size is asserted because the checks below index the log without testing its end.
        std::size_t expected =
            c.fixedLines.size() + (c.timesLine ? 1 : 0) + static_cast<std::size_t>(c.replies);
        ASSERT_EQ(report.logLines.size(), expected) << "count [" << c.count << "]";
        std::size_t at = 0;
        if (c.timesLine) {
            EXPECT_TRUE(std::regex_match(report.logLines[at++], timesLine)) << c.count;
        }
        for (const std::string& line : c.fixedLines) {
            EXPECT_EQ(report.logLines[at++], line) << c.count;
        }
        for (; at < report.logLines.size(); ++at) {
            EXPECT_TRUE(std::regex_match(report.logLines[at], replyLine)) << c.count;
        }
    }
}

TEST(InputFaults, AHugeCountStopsAtTheFirstFailure) {
    // Read as the largest 32-bit count: only the failure of the first request ends it.
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        std::string whyNot;
        if (!enterNetworkWithoutLoopback(&whyNot)) {
            refuseInChild(display, whyNot);
            return;
        }
        typeHost(display, u"tolvan-fault.invalid");
        // Twenty digits exceed even a 64-bit integer, so the value has to be clamped rather than
        // wrapped; the bar's maximum checked below shows the result.
        replaceCount(display, u"99999999999999999999");
        display.click(spot::pingX, spot::pingY);
    });
    if (!skipReason(report).empty()) {
        GTEST_SKIP() << skipReason(report);
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_EQ(report.logLines, std::vector<std::string>{unknownHost});
    EXPECT_EQ(report.progressPosition, 1);
    EXPECT_EQ(report.progressMaximum, 2147483647);
}

} // namespace

// The whole program on the headless display: a person's taps and typing go in, and the
// log, the progress bar, the boxes, the shell calls and "PingLog.txt" are checked.
// Echoes go to 127.0.0.1 only; the failure cases run in a network namespace of their own.
#include "tests/app/ProgramRun.h"
#include "tests/support/ReadFile.h"

#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sched.h>
#include <sstream>

namespace {

using namespace scripted;

// Used with regex_match, so the whole line must fit, leading space included; any count of digits
// passes as the time, since real round trips vary.
const std::regex replyLine(R"( 127\.0\.0\.1: size=32 time=\d+)");
const std::regex timesLine(R"( Times: min\[(\d+)\] max\[(\d+)\] avg\[(\d+)\])");

// Runs the script in a network namespace of its own with only loopback, so name
// lookups and echoes can never leave the machine. Needs root; false otherwise.
bool enterPrivateNetwork(bool loopbackUp, bool ignoreEchoes) {
    // Moves only the calling process. The scripts call this inside the child, before WinMain opens
    // any socket, so the test process and the other tests keep their network.
    if (unshare(CLONE_NEWNET) != 0) {
        return false;
    }
    if (loopbackUp && std::system("ip link set lo up") != 0) {
        return false;
    }
    if (ignoreEchoes) {
        // This setting belongs to the network namespace, so it must be written after unshare;
        // before it, the whole machine would stop answering pings. The temporary stream closes at
        // the end of the statement, which flushes the value before any echo is sent.
        std::ofstream("/proc/sys/net/ipv4/icmp_echo_ignore_all") << "1\n";
    }
    return true;
}

// Checks a finished run of four answered echoes. The log reads newest first: times, packs, then
// four replies, 6 lines in all. The sent text is passed in because the packs line repeats the
// count box as typed ("04"), not the number read from it. A failed ASSERT here leaves only this
// helper; the calling test carries on with its own checks.
void expectCompleteRunOfFour(const ProgramReport& report, const std::string& sent) {
    ASSERT_TRUE(report.finished) << report.childErrors;
    ASSERT_EQ(report.logLines.size(), 6u) << report.childErrors;
    std::smatch times;
    ASSERT_TRUE(std::regex_match(report.logLines[0], times, timesLine)) << report.logLines[0];
    // Group 0 is the whole match, so the three numbers are groups 1 to 3. Only their order can be
    // checked, as the times themselves are not scripted.
    int minimum = std::stoi(times[1]), maximum = std::stoi(times[2]), average = std::stoi(times[3]);
    EXPECT_LE(minimum, average);
    EXPECT_LE(average, maximum);
    EXPECT_EQ(report.logLines[1], " Packs: sent[" + sent + "] recieved[4] lost[0]");
    for (int i = 2; i < 6; ++i) {
        EXPECT_TRUE(std::regex_match(report.logLines[i], replyLine)) << report.logLines[i];
    }
    EXPECT_EQ(report.progressPosition, 4);
}

} // namespace

TEST(ProgramRun, FourRepliesStatsAndLog) {
    std::string logPath = programFolderPath() + "PingLog.txt";
    // A log left by an earlier run could otherwise pass the comparison at the end. It is no matter
    // if there is no such file.
    std::remove(logPath.c_str());
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        typeHost(display, u"127.0.0.1");
        display.click(pingX, pingY);
        // Tapping the log saves it, so this click comes after the ping: the file must hold the
        // finished run.
        display.click(logX, logY);
    });
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here (needs root, CAP_NET_RAW or "
                        "net.ipv4.ping_group_range)";
    }
    expectCompleteRunOfFour(report, "4");
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_EQ(report.hostText, "127.0.0.1");
    EXPECT_GE(report.sipPreferenceCalls, 1);
    EXPECT_TRUE(report.sipUp);
    EXPECT_TRUE(report.sipButtonShown);
    // At start the graph shows the shell's input-panel button for the main window once.
    EXPECT_EQ(report.fullScreenCalls, 1);
    EXPECT_EQ(report.fullScreenFlags, 0x0004u);
    EXPECT_TRUE(report.fullScreenOnMainWindow);

    // The file is expected in the order of the window, newest line first, each line ended by a
    // single "\n".
    std::string expected;
    for (const std::string& line : report.logLines) {
        expected += line + "\n";
    }
    EXPECT_EQ(readFile(logPath), expected);
    std::remove(logPath.c_str());
}

TEST(ProgramRun, TapEmptiesHostShowsPanel) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        typeHost(display, u"abc");
        // Away to the count box (which raises the panel too) and back; tapping the log
        // would save it over the one another test is reading.
        display.click(countX, countY);
        display.click(hostX, hostY);
    });
    ASSERT_TRUE(report.finished) << report.childErrors;
    EXPECT_EQ(report.hostText, "");
    EXPECT_EQ(report.countText, "4");
    // One call for each tap in an edit box: the host in typeHost, the count, then the host again.
    // Typing adds none.
    EXPECT_EQ(report.sipPreferenceCalls, 3);
    EXPECT_TRUE(report.sipUp);
}

TEST(ProgramRun, UnknownHostLogsOneErrorLineAndNoStatistics) {
    struct Case {
        std::u16string count;
        int progress;
    };
    // The bar stops at 1 for a count of 4 as well as for 1: the first failure ends the run, and
    // the other three requests are not tried.
    for (const Case& c : {Case{u"4", 1}, Case{u"1", 1}}) {
        ProgramReport report = runProgram([&c](HeadlessDisplay& display) {
            if (!enterPrivateNetwork(false, false)) {
                // A skip cannot be raised from the child, so a marker on standard error carries
                // the news to the parent through childErrors. The script still runs on, and the
                // parent discards its result.
                std::fprintf(stderr, "no-namespace\n");
            }
            replaceCount(display, c.count);
            typeHost(display, u"no-such-host.invalid");
            display.click(pingX, pingY);
        });
        if (report.childErrors.find("no-namespace") != std::string::npos) {
            GTEST_SKIP() << "cannot create a network namespace here (needs root)";
        }
        ASSERT_TRUE(report.finished) << report.childErrors;
        ASSERT_EQ(report.logLines.size(), 1u);
        if (icmpUnavailable(report)) {
            // This leaves the whole test, not just the current case, so the second count is not
            // tried either.
            GTEST_SKIP() << "no permission for ICMP sockets here";
        }
        EXPECT_EQ(report.logLines[0], " Destination Host Unknown (code#2)");
        EXPECT_EQ(report.progressPosition, c.progress);
    }
}

TEST(ProgramRun, AnUnansweredEchoTimesOutAfterFiveSeconds) {
    auto started = std::chrono::steady_clock::now();
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        // Loopback is up but mute: the echo can be sent and the wait runs its full length. With
        // loopback down the send itself could fail at once.
        if (!enterPrivateNetwork(true, true)) {
            std::fprintf(stderr, "no-namespace\n");
        }
        replaceCount(display, u"1");
        typeHost(display, u"127.0.0.1");
        display.click(pingX, pingY);
    });
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    if (report.childErrors.find("no-namespace") != std::string::npos) {
        GTEST_SKIP() << "cannot create a network namespace here (needs root)";
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_EQ(report.logLines.size(), 1u);
    EXPECT_EQ(report.logLines[0], " Destination Host Unreachable (code#3)");
    // The span also covers starting and ending the child. The lower bound leaves half a second of
    // slack under the 5 s wait; the upper one allows for a slow machine yet stays well below the
    // 120 s watchdog.
    EXPECT_GE(seconds.count(), 4.5);
    EXPECT_LT(seconds.count(), 30.0);
}

// The close is asked for as the first wait begins: the wait ends at once, the request
// fails as an unanswered one does, the run stops without statistics and the program
// ends with code 0, long before the echo's 5 s.
TEST(ProgramRun, CloseInEchoWaitLogsTheErrorThenEnds) {
    auto started = std::chrono::steady_clock::now();
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        if (!enterPrivateNetwork(true, true)) {
            std::fprintf(stderr, "no-namespace\n");
        }
        replaceCount(display, u"4");
        typeHost(display, u"127.0.0.1");
        display.click(pingX, pingY);
        // The capture copies the handler already set before the assignment replaces it. Calling
        // that copy first keeps its work at each wait, and does so before the close can change the
        // display.
        display.onBlockingWait = [describe = display.onBlockingWait] {
            describe();
            // The window is looked up when the wait begins, because it does not exist yet while
            // the script is being queued.
            inputCloseRequest(FindWindowW(u"kvWindow", nullptr));
        };
    });
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    if (report.childErrors.find("no-namespace") != std::string::npos) {
        GTEST_SKIP() << "cannot create a network namespace here (needs root)";
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    ASSERT_TRUE(report.closeAsked);
    // icmpUnavailable cannot serve here: it reads logLines, which is empty once the window has
    // closed.
    if (!report.logAtClose.empty() && report.logAtClose[0].find("code#1") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_EQ(report.exitCode, 0);
    // Of the four requests asked for, only the first may reach its wait; a second wait would mean
    // the run went on after the close.
    EXPECT_EQ(report.waits.size(), 1u);
    // The error is already logged when WM_CLOSE arrives, so the failed request finishes before the
    // close is handled.
    EXPECT_EQ(report.logAtClose,
              std::vector<std::string>{" Destination Host Unreachable (code#3)"});
    // Far below 5 s, so a wait that ran to its timeout cannot pass.
    EXPECT_LT(seconds.count(), 2.0);
}

TEST(ProgramRun, UpDownToSevenSetsCount) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        for (int i = 0; i < 3; ++i) {
            display.click(upX, upY);
        }
    });
    ASSERT_TRUE(report.finished) << report.childErrors;
    // The box starts at 4 and each press adds 1: 4 + 3 = 7. The progress bar's maximum follows
    // without a ping.
    EXPECT_EQ(report.countText, "7");
    EXPECT_EQ(report.progressMaximum, 7);
    EXPECT_TRUE(report.logLines.empty());
}

TEST(ProgramRun, ACountTypedAsZeroFourRunsFourRequests) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        replaceCount(display, u"04");
        typeHost(display, u"127.0.0.1");
        display.click(pingX, pingY);
    });
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    // The packs line shows "04" as typed, while the requests and the bar's maximum use its value,
    // 4.
    expectCompleteRunOfFour(report, "04");
    EXPECT_EQ(report.progressMaximum, 4);
}

TEST(ProgramRun, EmptyCountLogsPacksOnly) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        replaceCount(display, u"");
        typeHost(display, u"127.0.0.1");
        display.click(pingX, pingY);
    });
    // No check for ICMP permission is needed: the expected log has neither a reply nor an error,
    // only the packs line.
    ASSERT_TRUE(report.finished) << report.childErrors;
    ASSERT_EQ(report.logLines.size(), 1u);
    EXPECT_EQ(report.logLines[0], " Packs: sent[] recieved[0] lost[0]");
    EXPECT_EQ(report.progressMaximum, 0);
}

TEST(ProgramRun, NonDecimalCountSendsAndLosesNothing) {
    // Hexadecimal, infinity and NaN read as no number both as an integer and as a real,
    // so the packs line counts nothing lost, as for any other text.
    for (const std::u16string count : {u"0x10", u"inf", u"nan"}) {
        ProgramReport report = runProgram([&count](HeadlessDisplay& display) {
            replaceCount(display, count);
            typeHost(display, u"127.0.0.1");
            display.click(pingX, pingY);
        });
        ASSERT_TRUE(report.finished) << report.childErrors;
        // Copying each UTF-16 unit into a char is enough because these counts are plain ASCII.
        std::string typed(count.begin(), count.end());
        EXPECT_EQ(report.countText, typed);
        EXPECT_EQ(report.logLines,
                  std::vector<std::string>{" Packs: sent[" + typed + "] recieved[0] lost[0]"});
    }
}

TEST(ProgramRun, PressingPingTwiceKeepsOnlyTheSecondRun) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        typeHost(display, u"127.0.0.1");
        display.click(pingX, pingY);
        display.click(pingX, pingY);
    });
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    // Two runs that added up would leave 12 lines; 6 lines and a bar at 4 show that the second
    // press starts afresh.
    expectCompleteRunOfFour(report, "4");
}

TEST(ProgramRun, ClosingTheWindowEndsTheProgramWithCodeZero) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) { display.close(); });
    ASSERT_TRUE(report.finished) << report.childErrors;
    // The report starts with -1 here, so 0 has to come from WinMain's own return.
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_TRUE(report.deliveryInertAfterwards);
}

// The message loop under load: ten thousand clicks and key presses queued behind a long
// run are all handled, in order, without a crash, and the program still closes
// normally. The log is never tapped, so no file is written.
#include "tests/faults/FaultHarness.h"

#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageLoopFaults, TenThousandClicksAndKeysAfterALongRun) {
    ProgramReport report = runProgram(
        [](HeadlessDisplay& display) {
            typeHost(display, u"127.0.0.1");
            replaceCount(display, u"99");
            display.click(spot::pingX, spot::pingY);
            // Everything below waits in the queue while the run blocks the loop.
            for (int i = 0; i < 10000; ++i) {
                switch (i % 8) {
                case 0:
                    display.click(spot::upX, spot::upY);
                    break;
                case 1:
                    display.click(spot::downX, spot::downY);
                    break;
                case 2:
                    display.click(spot::downX, spot::downY);
                    break;
                case 3:
                    display.click(spot::hostX, spot::hostY);
                    break;
                case 4:
                    display.key('Q');
                    break;
                case 5:
                    display.key(VK_BACK);
                    break;
                case 6:
                    display.click(spot::countX, spot::countY);
                    break;
                default:
                    display.key(i % 16 == 7 ? VK_UP : VK_LEFT);
                    break;
                }
            }
            // Last, a known state: the host box tapped (emptied) and typed into.
            typeHost(display, u"done");
        },
        110);
    ASSERT_TRUE(report.finished) << report.childErrors.substr(0, 2000);
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_TRUE(report.deliveryInertAfterwards);
    EXPECT_EQ(report.hostText, "done");
    // Two downs for every up: the up-down ends at its minimum, and the count box with it.
    EXPECT_EQ(report.countText, "1");
    EXPECT_EQ(report.progressMaximum, 1);
    if (!icmpUnavailable(report)) {
        // No click reached "Ping" again, so the long run's log stands as it was.
        ASSERT_EQ(report.logLines.size(), 101u);
        EXPECT_EQ(report.logLines[1], " Packs: sent[99] recieved[99] lost[0]");
        // The count's change set the bar's maximum to 1, which holds its position.
        EXPECT_EQ(report.progressPosition, 1);
    }
}

} // namespace

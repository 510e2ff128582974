// How the whole program's runs reach the display: on a slow network every reply line and
// progress step is shown before the next request's wait begins; on loopback a run of 99
// costs far fewer frames than requests, and its last frame is what a full repaint
// without pacing draws.
#include "tests/app/DelayedResponder.h"
#include "tests/app/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sched.h>

namespace {

using namespace scripted;

std::unique_ptr<DelayedResponder> responder;

// Loopback in a namespace of the child's own, answered after delayMs by the responder.
bool enterSlowNetwork(int delayMs) {
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
        return false;
    }
    responder = std::make_unique<DelayedResponder>(delayMs);
    return responder->answering();
}

} // namespace

TEST(FramePacing, SlowNetworkShowsEachLineBeforeTheNextWait) {
    constexpr int requests = 5;
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        if (!enterSlowNetwork(30)) {
            display.close();
            return;
        }
        typeHost(display, u"127.0.0.1");
        replaceCount(display, u"5");
        display.click(pingX, pingY);
    });
    if (report.logLines.empty()) {
        GTEST_SKIP() << "cannot create a network namespace with a raw socket here (needs root)";
    }
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    ASSERT_EQ(report.logLines.size(), requests + 2u) << report.childErrors;
    ASSERT_EQ(report.waits.size(), static_cast<std::size_t>(requests));
    for (int i = 0; i < requests; ++i) {
        const WaitPicture& w = report.waits[static_cast<std::size_t>(i)];
        // Before request i+1 waits, the i replies so far are logged, painted and shown.
        EXPECT_EQ(w.logLines, i) << "wait " << i;
        EXPECT_EQ(w.progressPosition, i) << "wait " << i;
        EXPECT_TRUE(w.showsImage) << "wait " << i;
        EXPECT_FALSE(w.anythingInvalid) << "wait " << i;
    }
    EXPECT_TRUE(report.lastFrameIsImage);
    EXPECT_TRUE(report.unpacedRepaintMatches);
}

TEST(FramePacing, ARunOf99OnLoopbackCostsFewFrames) {
    ProgramReport idle = runProgram([](HeadlessDisplay& display) {
        typeHost(display, u"127.0.0.1");
        replaceCount(display, u"99");
    });
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        typeHost(display, u"127.0.0.1");
        replaceCount(display, u"99");
        display.click(pingX, pingY);
    });
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    ASSERT_EQ(report.logLines.size(), 101u);
    int runFrames = report.presents - idle.presents;
    EXPECT_GT(runFrames, 0);
    // Without pacing every line and step was presented: about 200 frames.
    EXPECT_LT(runFrames, 40) << "frames for the run";
    EXPECT_TRUE(report.lastFrameIsImage);
    EXPECT_TRUE(report.unpacedRepaintMatches);
}

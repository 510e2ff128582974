// The door as a waiter meets it: its own descriptors and the handler's polled together,
// the handler served only when one of its own stirs (or when it said it had more left),
// several descriptors from the handler, and waits cancelled before they begin or while
// they last. A recording handler stands in for the window manager.
#include "tests/platform/core/RecordingDoor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class BlockingWaitTest : public ::testing::Test {
  protected:
    void SetUp() override { setBlockingWaitHandler(&handler); }
    void TearDown() override { setBlockingWaitHandler(nullptr); }
    RecordingHandler handler;
};

constexpr timespec aWhile{0, 200'000'000};

TEST_F(BlockingWaitTest, EachSideHearsOnlyOfItsOwnDescriptors) {
    WakeSignal own, display, other;
    handler.handedOut = {display.fd, other.fd};
    handler.drainedWhenServed = &other;
    {
        BlockingWait wait;
        EXPECT_EQ(handler.begun, 1);
        pollfd watch{own.fd, POLLIN, 0};
        // The first poll serves what came before the wait, without blocking.
        EXPECT_EQ(wait.poll(&watch, 1, &aWhile), 0);
        EXPECT_EQ(handler.served, 1);

        other.raise(); // the handler's second descriptor
        EXPECT_EQ(wait.poll(&watch, 1, &aWhile), 0);
        EXPECT_EQ(watch.revents, 0);
        EXPECT_EQ(handler.served, 2);

        own.raise();
        EXPECT_EQ(wait.poll(&watch, 1, &aWhile), 1);
        EXPECT_NE(watch.revents & POLLIN, 0);
        EXPECT_EQ(handler.served, 2);
    }
    EXPECT_EQ(handler.ended, 1);
}

TEST_F(BlockingWaitTest, MoreLeftIsServedWithoutWaiting) {
    WakeSignal own, display;
    handler.handedOut = {display.fd};
    handler.moreLeft = 3; // the first service and two more report work left
    BlockingWait wait;
    pollfd watch{own.fd, POLLIN, 0};
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wait.poll(&watch, 1, &aWhile), 0);
    }
    EXPECT_EQ(handler.served, 4);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    // Nothing left: the next poll waits its whole timeout.
    EXPECT_EQ(wait.poll(&watch, 1, &aWhile), 0);
    EXPECT_EQ(handler.served, 4);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(190));
}

TEST_F(BlockingWaitTest, CancelEndsThisWaitAndLaterOnes) {
    WakeSignal own, display;
    handler.handedOut = {display.fd};
    handler.cancelWhenServed = true;
    pollfd watch{own.fd, POLLIN, 0};
    {
        BlockingWait wait;
        EXPECT_FALSE(wait.cancelled());
        display.raise(); // the close request arrives
        wait.poll(&watch, 1, nullptr);
        EXPECT_TRUE(wait.cancelled());
    }
    EXPECT_TRUE(waitsCancelled());
    {
        BlockingWait later;
        EXPECT_TRUE(later.cancelled());
        // Without a limit, and with the waiter's own descriptor quiet: it returns at once.
        EXPECT_EQ(later.poll(&watch, 1, nullptr), 0);
    }
    EXPECT_EQ(handler.begun, 1);
    EXPECT_EQ(handler.ended, 2);
    handler.cancelled = false; // the loop took the request
    BlockingWait next;
    EXPECT_FALSE(next.cancelled());
    EXPECT_EQ(handler.begun, 2);
}

TEST_F(BlockingWaitTest, BusyThreadLooksOutsideWaitsOnly) {
    EXPECT_FALSE(waitsCancelled());
    EXPECT_EQ(handler.looks, 1);
    {
        BlockingWait wait;
        EXPECT_FALSE(waitsCancelled()); // a handler that waits itself asks nothing again
        EXPECT_EQ(handler.looks, 1);
    }
    setBlockingWaitHandler(nullptr);
    EXPECT_FALSE(waitsCancelled());
    WakeSignal own;
    own.raise();
    BlockingWait unattended; // no handler: the waiter's own descriptor alone
    pollfd watch{own.fd, POLLIN, 0};
    EXPECT_EQ(unattended.poll(&watch, 1, &aWhile), 1);
}

} // namespace

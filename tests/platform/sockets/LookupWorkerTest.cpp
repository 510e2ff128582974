// Lookups on the worker behind the door, with a stand-in lookup whose speed and answer
// the test chooses: the caller gets the lookup's answer, the door opens only for a slow
// one, a cancelled wait returns at once while the lookup runs on, and the next lookup
// waits for that one to end first, so no two ever run together.
#include "platform/sockets/LookupWorker.h"
#include "tests/platform/core/RecordingDoor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> running{0};
std::atomic<int> mostAtOnce{0};
std::atomic<bool> released{true};
std::atomic<int> delayMs{0};

// Answers 10.0.0.<length of the name>, or fails for "unknown", after the delay and once
// released.
bool standInLookup(const char* name, std::uint32_t* address) {
    const int now = ++running;
    mostAtOnce = std::max(mostAtOnce.load(), now);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
    while (!released) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    --running;
    if (std::strcmp(name, "unknown") == 0) {
        return false;
    }
    *address = 0x0000000A | (static_cast<std::uint32_t>(std::strlen(name)) << 24);
    return true;
}

class LookupWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        running = 0;
        mostAtOnce = 0;
        released = true;
        delayMs = 0;
        handler.handedOut = {display.fd};
        setBlockingWaitHandler(&handler);
    }
    void TearDown() override {
        released = true;
        setBlockingWaitHandler(nullptr);
    }
    WakeSignal display;
    RecordingHandler handler;
};

// Whether a quick lookup ends before the door would open depends on how soon the worker is
// scheduled, so only the slow one's door is certain; a quick one opens it at most once.
TEST_F(LookupWorkerTest, SlowLookupOpensTheDoor) {
    struct Row {
        const char* name;
        int delayMs;
        bool found;
        int doorsOpened;
    };
    const Row rows[] = {{"abc", 0, true, 0}, {"unknown", 0, false, 0}, {"slower", 60, true, 1}};
    for (const Row& row : rows) {
        handler.begun = 0;
        delayMs = row.delayMs;
        std::uint32_t address = 0;
        EXPECT_EQ(lookUpBehindDoor(standInLookup, row.name, &address), row.found) << row.name;
        if (row.found) {
            EXPECT_EQ(address, 0x0000000Au | (std::strlen(row.name) << 24)) << row.name;
        }
        if (row.doorsOpened > 0) {
            EXPECT_EQ(handler.begun, row.doorsOpened) << row.name;
        } else {
            EXPECT_LE(handler.begun, 1) << row.name;
        }
    }
}

TEST_F(LookupWorkerTest, CancelReturnsNextWaits) {
    released = false;
    handler.cancelWhenServed = true; // the first look at the display finds a close
    std::uint32_t address = 0;
    const auto before = Clock::now();
    EXPECT_FALSE(lookUpBehindDoor(standInLookup, "abandoned", &address));
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
    // The worker goes on (it may only now be getting its first turn on a busy machine).
    for (int i = 0; i < 1000 && running != 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(running, 1); // still inside the lookup
    // While the close waits for the loop, a later lookup fails without starting.
    EXPECT_FALSE(lookUpBehindDoor(standInLookup, "later", &address));
    EXPECT_EQ(running, 1);

    handler.cancelled = false; // the loop took the close
    handler.cancelWhenServed = false;
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    EXPECT_TRUE(lookUpBehindDoor(standInLookup, "next", &address));
    release.join();
    EXPECT_EQ(address, 0x0400000Au);
    EXPECT_EQ(mostAtOnce, 1);
}

} // namespace

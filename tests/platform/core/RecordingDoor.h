// A stand-in for the window manager at the about-to-block door, for unit tests: it hands
// out the descriptors a test gives it, counts what it is asked, and cancels waits when
// the test says so. WakeSignal is an eventfd a test raises to stir one of them.
#pragma once

#include "platform/core/BlockingWait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

// An eventfd that is readable once signalled, until drained.
struct WakeSignal {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ~WakeSignal() { close(fd); }
    void raise() const {
        const std::uint64_t one = 1;
        EXPECT_EQ(write(fd, &one, sizeof one), 8);
    }
    void drain() const {
        std::uint64_t value = 0;
        [[maybe_unused]] ssize_t n = read(fd, &value, sizeof value);
    }
};

struct RecordingHandler : BlockingWaitHandler {
    std::vector<int> handedOut;
    int begun = 0;
    int served = 0;
    int ended = 0;
    int looks = 0;
    bool cancelled = false;
    bool cancelWhenServed = false;
    int moreLeft = 0; // services that report more left to serve
    const WakeSignal* drainedWhenServed = nullptr;

    void waitBegins(std::vector<int>& descriptors) override {
        ++begun;
        descriptors.insert(descriptors.end(), handedOut.begin(), handedOut.end());
    }
    bool serviceWait() override {
        ++served;
        if (drainedWhenServed != nullptr) {
            drainedWhenServed->drain();
        }
        cancelled = cancelled || cancelWhenServed;
        return moreLeft-- > 0;
    }
    void waitEnds() override { ++ended; }
    bool waitsCancelled() override { return cancelled; }
    void busyBetweenWaits() override { ++looks; }
};

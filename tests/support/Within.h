// Polls a condition every 20 ms until it holds (true) or timeoutMs have passed (false):
// how a test waits for another process, a server or a window without a fixed sleep.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

inline bool within(int timeoutMs, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The thread's timers on the monotonic clock. A timer that expires while the program is
// busy yields one WM_TIMER, not one per missed period, and its next expiry is counted
// from when that message is taken. It produces messages; the loop dispatches them.
#pragma once

#include "platform/window/state/MessageQueue.h"

#include <chrono>
#include <vector>

class TimerList {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr UINT minimumMs = 10;

    // Returns the id (a new one for a thread timer without a known id).
    UINT_PTR set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool kill(HWND window, UINT_PTR id);
    void forget(HWND window);
    // The earliest expired timer that the filter accepts, as a WM_TIMER message.
    bool takeDue(Clock::time_point now, MSG& out, const MessageFilter& filter, bool remove);
    // Milliseconds until the next expiry (0 when one is due), or -1 with no timers.
    int msUntilNext(Clock::time_point now) const;
    void clear();

  private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT intervalMs;
        TIMERPROC proc;
        Clock::time_point due;
    };
    std::vector<Timer> timers;
    UINT_PTR nextThreadId = 1;
};

// Timers kept in a small vector: a program has a handful, so a linear scan is the
// simplest thing that is fast enough.
#include "platform/window/state/TimerList.h"

#include <algorithm>
#include <limits>

UINT_PTR TimerList::set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    // The lower bound turns an interval of 0 into 10 ms, so a timer is not due again the moment it
    // is taken.
    UINT interval = std::clamp<UINT>(elapseMs, minimumMs, 0x7FFFFFFF);
    if (window == nullptr) {
        // A timer without a window keeps the caller's id only if that id names a thread timer
        // still in the list, which is then restarted; otherwise the id is replaced by the next one
        // counted here.
        bool known = std::any_of(timers.begin(), timers.end(),
                                 [&](const Timer& t) { return t.window == nullptr && t.id == id; });
        if (!known) {
            id = nextThreadId++;
        }
    }
    // Removing the old entry first keeps one timer for each pair of window and id, so setting it
    // again restarts it with the new interval and procedure.
    kill(window, id);
    timers.push_back(
        Timer{window, id, interval, proc, Clock::now() + std::chrono::milliseconds(interval)});
    return id;
}

bool TimerList::kill(HWND window, UINT_PTR id) {
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) {
        return false;
    }
    timers.erase(it);
    return true;
}

void TimerList::forget(HWND window) {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == window; }),
                 timers.end());
}

bool TimerList::takeDue(Clock::time_point now, MSG& out, const MessageFilter& filter, bool remove) {
    if (!filter.wants(WM_TIMER)) {
        return false;
    }
    Timer* earliest = nullptr;
    for (Timer& t : timers) {
        if (t.due > now || (filter.window != nullptr && t.window != filter.window)) {
            continue;
        }
        // The strict comparison lets the timer that stands first in the list win when two are due
        // at the same instant.
        if (earliest == nullptr || t.due < earliest->due) {
            earliest = &t;
        }
    }
    if (earliest == nullptr) {
        return false;
    }
    out = MSG{};
    out.hwnd = earliest->window;
    out.message = WM_TIMER;
    out.wParam = earliest->id;
    out.lParam = reinterpret_cast<LPARAM>(earliest->proc);
    // Without remove the timer stays due and the next call finds it again. With it, a 50 ms timer
    // due at 100 and taken at 270 is next due at 320.
    if (remove) {
        earliest->due = now + std::chrono::milliseconds(earliest->intervalMs);
    }
    return true;
}

int TimerList::msUntilNext(Clock::time_point now) const {
    if (timers.empty()) {
        return -1;
    }
    auto next = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                    return a.due < b.due;
                })->due;
    if (next <= now) {
        return 0;
    }
    // Rounding up makes 0.4 ms a wait of 1; rounding down would give 0 and report a timer as due
    // before it is.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

void TimerList::clear() {
    timers.clear();
    nextThreadId = 1;
}

// The display's own queue of input: what the compositor sent is kept here until the loop
// waits for input again, and only then handed to the window manager. So a wait outside
// the loop can read and dispatch the connection (to answer pings and frame callbacks)
// without delivering a click to a program that is busy. Mouse moves coalesce, and the
// queue is bounded, as the window manager's own is.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <deque>


#include <cstdint>
#include <functional>

// keyboardKey, keyboardModifiers and keyboardLeave are the compositor's keyboard events as
// they came: the keyboard turns them into keys and text only when they are delivered, so
// its modifier state moves in step with the keys.
struct InputEvent {
    enum class Kind { move, button, wheel, activate, keyboardKey, keyboardModifiers, keyboardLeave };
    Kind kind;
    HWND top;
    int x = 0;
    int y = 0;
    int value = 0;     // button (1 left, 2 right, 3 middle), wheel delta, evdev key
    bool down = false; // button or key went down; window became active
    unsigned keyState = 0;
    std::uint32_t modifiers[4] = {}; // depressed, latched, locked, group
};

class PendingInput {
  public:
    static constexpr std::size_t maximum = 4096;

    // Beyond the bound, the newest is dropped: what came first keeps its order.
    void push(const InputEvent& event);
    bool empty() const { return queue_.empty(); }
    // Hands everything queued to the window manager, oldest first; true when anything went.
    // own takes each event first, and answers true when it delivered the event itself.
    bool deliverAll(const std::function<bool(const InputEvent&)>& own = nullptr);
    void clear() { queue_.clear(); }
    // For tests: what waits, oldest first.
    const std::deque<InputEvent>& queued() const { return queue_; }

  private:
    std::deque<InputEvent> queue_;
};

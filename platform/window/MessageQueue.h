// The thread's queues: posted messages, raw input from the display and input already
// turned into messages, plus the quit request. Every queue is bounded, and mouse moves
// coalesce, so no burst of input can grow memory without limit. It does not decide
// what a piece of input means: InputRouter does that when the program takes it.
#pragma once

#include "platform/window/WindowServices.h"

#include <cstddef>
#include <deque>

struct RawInput {
    enum class Kind {
        Button,
        Move,
        Wheel,
        Key,
        Char,
        Close,
        Destroyed,
        Activate,
        Exposed,
        Moved,
        Ended
    };
    Kind kind = Kind::Move;
    HWND top = nullptr;
    int x = 0;
    int y = 0;
    int button = 0;
    bool down = false;
    unsigned keyState = 0;
    int delta = 0;
    UINT key = 0;
    bool translate = true;
    char16_t ch = 0;
};

struct MessageFilter {
    HWND window = nullptr;
    UINT first = 0;
    UINT last = 0;
    bool matches(const MSG& m) const;
    bool wants(UINT message) const;
};

class MessageQueue {
  public:
    static constexpr std::size_t postedLimit = 10000;
    static constexpr std::size_t inputLimit = 512;

    bool post(const MSG& message);
    bool takePosted(MSG& out, const MessageFilter& filter, bool remove);
    void pushReady(const MSG& message);
    bool takeReady(MSG& out, const MessageFilter& filter, bool remove);
    void pushInput(const RawInput& input);
    bool popInput(RawInput& out);
    bool hasInput() const { return !input.empty(); }
    // Whether the input holds a close request or a window destroyed from outside, which
    // the loop has not taken yet.
    bool closeWaiting() const;
    bool hasPostedOrReady() const { return !posted.empty() || !ready.empty(); }
    // Drops every message addressed to a window that is going away.
    void forget(HWND window);
    void clear();
    // PostQuitMessage's request: a later one replaces the code; taking it ends it.
    void requestQuit(int code) {
        quitPending = true;
        quitCode = code;
    }
    bool quitRequested() const { return quitPending; }
    int quitRequestCode() const { return quitCode; }
    void dropQuit() { quitPending = false; }

  private:
    static bool take(std::deque<MSG>& queue, MSG& out, const MessageFilter& filter, bool remove);
    bool dropOldestMove();

    std::deque<MSG> posted;
    std::deque<MSG> ready;
    std::deque<RawInput> input;
    bool quitPending = false;
    int quitCode = 0;
};

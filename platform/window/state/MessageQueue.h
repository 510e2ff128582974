// The thread's queues: posted messages, raw input from the display and input already
// turned into messages, plus the quit request. Every queue is bounded, and mouse moves
// coalesce, so no burst of input can grow memory without limit; typed input is kept far
// beyond what can arrive between two turns of the loop. It does not decide what a piece
// of input means: InputRouter does that when the program takes it.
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
    // Past this many waiting events a new mouse move is given up: a lost move is harmless.
    static constexpr std::size_t moveLimit = 512;
    // The bytes that each input queue may hold: room for a whole line of a headless
    // script (at most 1 MiB, so at most 1,048,576 characters typed in one step). The X
    // display hands over at most a batch of 256 events per turn of the loop, and a person
    // types a few keys a second, so typed input never comes near it. Past it the oldest
    // move goes first, and only then is an event refused, said once on standard error.
    static constexpr std::size_t inputBytes = 64 * 1024 * 1024;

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
    // Whether the event may join a queue that holds waiting events; may give up the
    // oldest move to make room.
    template <class Event>
    bool makeRoom(std::deque<Event>& queue, bool isMove);

    std::deque<MSG> posted;
    std::deque<MSG> ready;
    std::deque<RawInput> input;
    bool quitPending = false;
    int quitCode = 0;
    bool refusalReported = false;
};

// Bounded posted, ready and raw-input queues. A full posted queue refuses the message;
// the input queues give up mouse moves first, because a lost move is harmless and the
// buttons and keys around it keep their order, and hold keys, characters and buttons up
// to a size that typed input does not reach.
#include "platform/window/state/MessageQueue.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isMove(const RawInput& event) {
    return event.kind == RawInput::Kind::Move;
}

bool isMove(const MSG& message) {
    return message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE;
}

} // namespace

// Both bounds zero means no filtering; otherwise the range is inclusive at both ends, so first 5
// with last 0 matches nothing.
bool MessageFilter::wants(UINT message) const {
    if (first == 0 && last == 0) {
        return true;
    }
    return message >= first && message <= last;
}

// A null window accepts messages for any window. Otherwise the handle must be equal, so messages
// for child windows do not match.
bool MessageFilter::matches(const MSG& m) const {
    if (window != nullptr && m.hwnd != window) {
        return false;
    }
    return wants(m.message);
}

bool MessageQueue::post(const MSG& message) {
    if (posted.size() >= postedLimit) {
        return false;
    }
    posted.push_back(message);
    return true;
}

// Takes the oldest match, skipping others without disturbing their order. Without remove it only
// peeks, and out is left untouched when nothing matches.
bool MessageQueue::take(std::deque<MSG>& queue, MSG& out, const MessageFilter& filter,
                        bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!filter.matches(*it)) {
            continue;
        }
        out = *it;
        if (remove) {
            queue.erase(it);
        }
        return true;
    }
    return false;
}

bool MessageQueue::takePosted(MSG& out, const MessageFilter& filter, bool remove) {
    return take(posted, out, filter, remove);
}

// Decides whether one more event may be appended, dropping an older move if that is what it takes.
// The byte budget is turned into a count per event type: 6400 bytes of 64-byte events would be 100
// entries.
template <class Event>
bool MessageQueue::makeRoom(std::deque<Event>& queue, bool move) {
    // The size counts every queued event, not just moves, so moves are refused while keys and
    // buttons may still have space.
    if (move && queue.size() >= moveLimit) {
        return false;
    }
    if (queue.size() < inputBytes / sizeof(Event)) {
        return true;
    }
    auto oldestMove =
        std::find_if(queue.begin(), queue.end(), [](const Event& e) { return isMove(e); });
    if (oldestMove != queue.end()) {
        queue.erase(oldestMove);
        return true;
    }
    // Reported once, until clear() resets the flag, so a flood of input does not flood stderr as
    // well.
    if (!refusalReported) {
        refusalReported = true;
        std::fputs("tolvan: input came faster than it was handled; some was dropped\n", stderr);
    }
    return false;
}

void MessageQueue::pushReady(const MSG& message) {
    if (makeRoom(ready, isMove(message))) {
        ready.push_back(message);
    }
}

bool MessageQueue::takeReady(MSG& out, const MessageFilter& filter, bool remove) {
    return take(ready, out, filter, remove);
}

// Consecutive moves over the same top collapse into the latest, needing no room. Only the back
// entry is compared, so Move, Button, Move, Move becomes Move, Button, Move and the button keeps
// its place.
void MessageQueue::pushInput(const RawInput& event) {
    if (event.kind == RawInput::Kind::Move && !input.empty()) {
        RawInput& last = input.back();
        if (last.kind == RawInput::Kind::Move && last.top == event.top) {
            last = event;
            return;
        }
    }
    if (makeRoom(input, isMove(event))) {
        input.push_back(event);
    }
}

bool MessageQueue::popInput(RawInput& out) {
    if (input.empty()) {
        return false;
    }
    out = input.front();
    input.pop_front();
    return true;
}

// Looks through the whole input queue without removing anything, so a close is noticed even behind
// unhandled input.
bool MessageQueue::closeWaiting() const {
    return std::any_of(input.begin(), input.end(), [](const RawInput& r) {
        return r.kind == RawInput::Kind::Close || r.kind == RawInput::Kind::Destroyed;
    });
}

// Raw input is left alone here; only messages already addressed to the window are dropped.
void MessageQueue::forget(HWND window) {
    auto addressed = [window](const MSG& m) { return m.hwnd == window; };
    posted.erase(std::remove_if(posted.begin(), posted.end(), addressed), posted.end());
    ready.erase(std::remove_if(ready.begin(), ready.end(), addressed), ready.end());
}

void MessageQueue::clear() {
    posted.clear();
    ready.clear();
    input.clear();
    quitPending = false;
    quitCode = 0;
    refusalReported = false;
}

// Bounded posted, ready and raw-input queues. A full posted queue refuses the message;
// a full input queue first gives up its oldest mouse move, then the new event, because
// a lost move is harmless and the buttons and keys before it keep their order.
#include "platform/window/MessageQueue.h"

#include <algorithm>

// Posted and ready messages are searched from the front for the first one the filter lets through,
// so messages that pass the same filter keep their order. Raw input has no filter and leaves
// strictly from the front. A filter whose first and last are both 0 accepts every message number;
// otherwise both ends of the range are included.
bool MessageFilter::wants(UINT message) const {
    if (first == 0 && last == 0) {
        return true;
    }
    return message >= first && message <= last;
}

bool MessageFilter::matches(const MSG& m) const {
    // A null window in the filter means messages for any window, and also those with no window.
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

bool MessageQueue::take(std::deque<MSG>& queue, MSG& out, const MessageFilter& filter,
                        bool remove) {
    // Without remove the message is copied and stays queued, so a later call can find it again.
    // When nothing matches, out is not written.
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

void MessageQueue::pushReady(const MSG& message) {
    // Unlike post, which refuses the new message, a full ready queue gives up its oldest one.
    if (ready.size() >= inputLimit) {
        ready.pop_front();
    }
    ready.push_back(message);
}

bool MessageQueue::takeReady(MSG& out, const MessageFilter& filter, bool remove) {
    return take(ready, out, filter, remove);
}

bool MessageQueue::dropOldestMove() {
    auto it = std::find_if(input.begin(), input.end(),
                           [](const RawInput& i) { return i.kind == RawInput::Kind::Move; });
    if (it == input.end()) {
        return false;
    }
    input.erase(it);
    return true;
}

void MessageQueue::pushInput(const RawInput& event) {
    if (event.kind == RawInput::Kind::Move && !input.empty()) {
        RawInput& last = input.back();
        // Only the newest entry may be replaced. In move, button, move, the button keeps the first
        // move before it, so the pointer position it followed is not lost. This needs no room, so
        // it works on a full queue too.
        if (last.kind == RawInput::Kind::Move && last.top == event.top) {
            last = event;
            return;
        }
    }
    if (input.size() >= inputLimit) {
        if (event.kind == RawInput::Kind::Move || !dropOldestMove()) {
            return;
        }
    }
    input.push_back(event);
}

bool MessageQueue::popInput(RawInput& out) {
    if (input.empty()) {
        return false;
    }
    out = input.front();
    input.pop_front();
    return true;
}

bool MessageQueue::closeWaiting() const {
    return std::any_of(input.begin(), input.end(), [](const RawInput& r) {
        return r.kind == RawInput::Kind::Close || r.kind == RawInput::Kind::Destroyed;
    });
}

// Only posted and ready messages are dropped; raw input that names the window stays in the queue.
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
}

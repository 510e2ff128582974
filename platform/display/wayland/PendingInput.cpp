#include "platform/display/wayland/PendingInput.h"

#include "platform/window/WindowInput.h"

void PendingInput::push(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::move && !queue_.empty() &&
        queue_.back().kind == InputEvent::Kind::move && queue_.back().top == event.top) {
        queue_.back() = event; // only where the pointer ended up matters
        return;
    }
    if (queue_.size() < maximum) {
        queue_.push_back(event);
    }
}

namespace {

void deliver(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::move:
        inputMouseMove(e.top, e.x, e.y, e.keyState);
        break;
    case InputEvent::Kind::button:
        inputMouseButton(e.top, e.x, e.y, e.value, e.down);
        break;
    case InputEvent::Kind::wheel:
        inputWheel(e.top, e.x, e.y, e.value);
        break;
    case InputEvent::Kind::activate:
        inputActivate(e.top, e.down);
        break;
    default:
        break; // keyboard events mean nothing without a keyboard to read them

    }
}

} // namespace

bool PendingInput::deliverAll(const std::function<bool(const InputEvent&)>& own) {
    if (queue_.empty()) {
        return false;
    }
    // Taken out first: the window manager may call back into the display while it
    // handles one of them.
    std::deque<InputEvent> now;
    now.swap(queue_);
    for (const InputEvent& e : now) {
        if (!own || !own(e)) {
            deliver(e);
        }
    }
    return true;
}

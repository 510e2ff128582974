#include "platform/display/wayland/FramePresses.h"

#include "platform/display/wayland/frame/ClientFrame.h"

#include <algorithm>

FramePresses::Action FramePresses::route(const InputEvent& event, int clientWidth,
                                         int clientHeight, InputEvent& forClient) {
    const bool isButton = event.kind == InputEvent::Kind::button;
    const bool left = isButton && event.value == 1;
    const FrameSpot spot = ClientFrame::hitTest(event.x, event.y, clientWidth, clientHeight);
    const bool pressSeen = leftDown_;
    if (left) {
        leftDown_ = event.down;
    }
    if (closePushed_) {
        if (!left || event.down) {
            return Action::none; // the pushed button holds the pointer until it comes up
        }
        closePushed_ = false;
        return spot == FrameSpot::Close ? Action::close : Action::pushChanged;
    }
    if (clientButtons_ > 0 || spot == FrameSpot::Client) {
        if (isButton) {
            clientButtons_ = std::max(0, clientButtons_ + (event.down ? 1 : -1));
        }
        const FrameInsets in = ClientFrame::insets();
        forClient = event;
        forClient.x -= in.left;
        forClient.y -= in.top;
        return Action::toClient;
    }
    if (left && !event.down) {
        // A press we never saw (sent before the pointer's enter, while the click was
        // activating the window) came up over the button: the click was meant for it.
        return !pressSeen && spot == FrameSpot::Close ? Action::close : Action::none;
    }
    if (!left) {
        return Action::none;
    }
    if (spot == FrameSpot::Caption) {
        return Action::move;
    }
    if (spot == FrameSpot::Close) {
        closePushed_ = true;
        return Action::pushChanged;
    }
    return Action::none;
}

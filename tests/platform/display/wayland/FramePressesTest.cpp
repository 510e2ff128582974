// The pointer on a client-drawn frame, one press at a time: what reaches the client (in
// its own coordinates), what moves the window and what closes it.
#include "platform/display/wayland/FramePresses.h"

#include "platform/display/wayland/frame/ClientFrame.h"

#include <gtest/gtest.h>

namespace {

using Action = FramePresses::Action;
using Kind = InputEvent::Kind;

// A 200 x 100 client area; the frame's insets come from the frame itself.
constexpr int clientWidth = 200;
constexpr int clientHeight = 100;

struct Step {
    const char* name;
    InputEvent event;
    Action action;
    bool pushedAfter;
};

InputEvent move(int x, int y) {
    return {Kind::move, nullptr, x, y};
}

InputEvent button(int x, int y, int which, bool down) {
    return {Kind::button, nullptr, x, y, which, down};
}

TEST(FramePresses, CaptionMovesCloseClosesOnRelease) {
    const FrameInsets in = ClientFrame::insets();
    const int captionY = in.top / 2;                   // inside the bar, left of the button
    const int closeX = in.left + clientWidth - 10;     // over the close button
    const int closeY = in.top / 2;
    const int clientX = in.left + 50;
    const int clientY = in.top + 40;
    const Step steps[] = {
        {"press on the client", button(clientX, clientY, 1, true), Action::toClient, false},
        {"dragged off the window", move(-10, 400), Action::toClient, false},
        {"released off the window", button(-10, 400, 1, false), Action::toClient, false},
        {"moving over the caption", move(40, captionY), Action::none, false},
        {"left press on the caption", button(40, captionY, 1, true), Action::move, false},
        {"right press on the caption", button(40, captionY, 2, true), Action::none, false},
        {"press on the close button", button(closeX, closeY, 1, true), Action::pushChanged, true},
        {"a move while pushed", move(clientX, clientY), Action::none, true},
        {"released off the button", button(clientX, clientY, 1, false), Action::pushChanged, false},
        {"pushed again", button(closeX, closeY, 1, true), Action::pushChanged, true},
        {"a right click while pushed", button(closeX, closeY, 2, true), Action::none, true},
        {"released over it", button(closeX, closeY, 1, false), Action::close, false},
        // The press went before the pointer's enter, as the click activated the window.
        {"a release without its press", button(closeX, closeY, 1, false), Action::close, false},
        {"caption pressed, dragged, let go on the button", button(40, captionY, 1, true),
         Action::move, false},
        {"... its release is no close", button(closeX, closeY, 1, false), Action::none, false},
        {"press on the border", button(1, 1, 1, true), Action::none, false},
        {"wheel over the client", {Kind::wheel, nullptr, clientX, clientY, -120}, Action::toClient,
         false},
    };
    FramePresses presses;
    for (const Step& step : steps) {
        InputEvent forClient{};
        EXPECT_EQ(presses.route(step.event, clientWidth, clientHeight, forClient), step.action)
            << step.name;
        EXPECT_EQ(presses.closePushed(), step.pushedAfter) << step.name;
        if (step.action == Action::toClient) {
            EXPECT_EQ(forClient.x, step.event.x - in.left) << step.name;
            EXPECT_EQ(forClient.y, step.event.y - in.top) << step.name;
            EXPECT_EQ(forClient.kind, step.event.kind) << step.name;
        }
    }
}

} // namespace

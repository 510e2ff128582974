// What lies under a point of the client-drawn frame: a table of the corners of each
// part and the points just outside them, in a window of ordinary size and in one too
// narrow for a close button, and points outside the window.
#include "platform/display/wayland/frame/ClientFrame.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Spot {
    int x, y;
    FrameSpot expected;
};

// A 200 by 100 client area: the window is 206 by 125, the caption bar 3..203 by 3..21
// over a line at 21, the close button 185..201 by 5..19, the client area 3..203 by 22..122.
TEST(ClientFrameHitTest, EachSpotAtItsCornersAndJustOutside) {
    const Spot spots[] = {
        {3, 22, FrameSpot::Client},
        {202, 22, FrameSpot::Client},
        {3, 121, FrameSpot::Client},
        {202, 121, FrameSpot::Client},
        {2, 22, FrameSpot::Border},
        {203, 22, FrameSpot::Border},
        {3, 122, FrameSpot::Border},
        {202, 122, FrameSpot::Border},
        {185, 5, FrameSpot::Close},
        {200, 5, FrameSpot::Close},
        {185, 18, FrameSpot::Close},
        {200, 18, FrameSpot::Close},
        {184, 5, FrameSpot::Caption},
        {201, 5, FrameSpot::Caption},
        {185, 4, FrameSpot::Caption},
        {200, 19, FrameSpot::Caption},
        {3, 3, FrameSpot::Caption},
        {202, 3, FrameSpot::Caption},
        {3, 21, FrameSpot::Caption},
        {202, 21, FrameSpot::Caption},
        {2, 3, FrameSpot::Border},
        {3, 2, FrameSpot::Border},
        {203, 3, FrameSpot::Border},
        {100, 2, FrameSpot::Border},
        {0, 0, FrameSpot::Border},
        {205, 124, FrameSpot::Border},
        {-1, 10, FrameSpot::Border},
        {206, 10, FrameSpot::Border},
        {100, -1, FrameSpot::Border},
        {100, 125, FrameSpot::Border},
        {INT_MIN, INT_MAX, FrameSpot::Border},
        {INT_MAX, INT_MIN, FrameSpot::Border},
    };
    for (const Spot& s : spots) {
        EXPECT_EQ(ClientFrame::hitTest(s.x, s.y, 200, 100), s.expected) << s.x << "," << s.y;
    }
}

TEST(ClientFrameHitTest, AWindowTooNarrowForTheButtonHasNone) {
    for (int clientWidth : {0, 5, 17}) {
        for (int x = 0; x < clientWidth + 6; ++x) {
            for (int y = 0; y < 25; ++y) {
                EXPECT_NE(ClientFrame::hitTest(x, y, clientWidth, 0), FrameSpot::Close)
                    << clientWidth << ": " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ClientFrame::hitTest(3, 3, 18, 0), FrameSpot::Caption);
    EXPECT_EQ(ClientFrame::hitTest(3, 5, 18, 0), FrameSpot::Close) << "18 leaves room";
    for (int x = -2; x < 10; ++x) {
        for (int y = -2; y < 30; ++y) {
            EXPECT_EQ(ClientFrame::hitTest(x, y, -40, -1), ClientFrame::hitTest(x, y, 0, 0))
                << "sizes below zero are none: " << x << "," << y;
        }
    }
}

} // namespace

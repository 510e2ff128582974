// The display's own input queue: moves coalesce, everything else keeps its order, and
// the bound drops the newest.
#include "platform/display/wayland/PendingInput.h"

#include <gtest/gtest.h>

namespace {

using Kind = InputEvent::Kind;

// Pushes hand-made events into a fresh queue and checks what queued() then holds. The window
// handles are made-up numbers, 0x1001 for window(1), which the tests only compare.
HWND window(int n) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + n));
}

TEST(PendingInput, MovesCoalesceWithTheMoveBefore) {
    PendingInput queue;
    queue.push({Kind::move, window(1), 1, 1});
    queue.push({Kind::move, window(1), 2, 2});
    queue.push({Kind::button, window(1), 2, 2, 1, true});
    queue.push({Kind::move, window(1), 3, 3});
    // Another window's move does not merge with the one before it. Six pushes thus leave four
    // events: the move to 2, the button, the move to 3 and the move to 5.
    queue.push({Kind::move, window(2), 4, 4});
    queue.push({Kind::move, window(2), 5, 5});
    const auto& q = queue.queued();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].kind, Kind::move);
    EXPECT_EQ(q[0].x, 2);
    EXPECT_EQ(q[1].kind, Kind::button);
    EXPECT_EQ(q[2].x, 3);
    EXPECT_EQ(q[3].top, window(2));
    EXPECT_EQ(q[3].x, 5);
}

TEST(PendingInput, BeyondTheBoundNewestDropped) {
    PendingInput queue;
    for (std::size_t i = 0; i < PendingInput::maximum + 10; ++i) {
        queue.push({Kind::wheel, window(1), 0, 0, static_cast<int>(i)});
    }
    // Each wheel event carries its push index, so a front of 0 shows that the oldest were kept.
    ASSERT_EQ(queue.queued().size(), PendingInput::maximum);
    EXPECT_EQ(queue.queued().front().value, 0);
    EXPECT_EQ(queue.queued().back().value, static_cast<int>(PendingInput::maximum - 1));
}

} // namespace

// Which buffer a frame is drawn into, which rectangles a present damages, and the copy
// of those pixels into a buffer that may hold the image at an offset.
#include "platform/display/wayland/BufferChoice.h"
#include "platform/display/wayland/DamageRects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

TEST(WaylandBuffers, HeldNeverChosenFreshestFreeFirst) {
    struct Row {
        std::array<bool, 2> held;
        int lastDrawn;
        int chosen;
    };
    const Row rows[] = {
        {{false, false}, -1, 0}, // nothing drawn yet
        {{false, false}, 1, 1},  // released already: drawn into again, least to copy
        {{true, false}, 0, 1},   {{false, true}, 1, 0},
        {{true, true}, 0, -1},   // both held: the frame waits
        {{true, true}, -1, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chooseBuffer(row.held, row.lastDrawn), row.chosen)
            << row.held[0] << row.held[1] << " last " << row.lastDrawn;
    }
}

bool sameRects(const std::vector<BufferRect>& got, const std::vector<BufferRect>& want) {
    if (got.size() != want.size()) {
        return false;
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        const BufferRect& a = got[i];
        const BufferRect& b = want[i];
        if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) {
            return false;
        }
    }
    return true;
}

TEST(WaylandBuffers, DamageIsCopiesThenRectsClipped) {
    PresentedFrame frame;
    frame.copies.push_back({RECT{0, 10, 100, 50}, 0, -10});  // a scroll up by ten rows
    frame.copies.push_back({RECT{90, 0, 100, 20}, 20, 0});   // lands off the right edge
    frame.rects.push_back(RECT{0, 40, 100, 50});
    frame.rects.push_back(RECT{-5, -5, 5, 5});               // partly outside
    frame.rects.push_back(RECT{200, 200, 300, 300});         // wholly outside
    frame.rects.push_back(RECT{10, 10, 10, 20});             // empty
    const std::vector<BufferRect> want = {
        {0, 0, 100, 40},
        {0, 40, 100, 10},
        {0, 0, 5, 5},
    };
    const std::vector<BufferRect> got = damagedRects(frame, 100, 50);
    EXPECT_TRUE(sameRects(got, want)) << got.size() << " rectangles";
}

TEST(WaylandBuffers, CopyTakesRectsToTheOffset) {
    // A 4 x 3 image of distinct pixels into a 6 x 5 buffer with the image at (1, 1).
    std::vector<std::uint32_t> image(4 * 3);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = 0x100u + static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> buffer(6 * 5, 0);
    copyRects({reinterpret_cast<std::uint8_t*>(image.data()), 4 * 4},
              {reinterpret_cast<std::uint8_t*>(buffer.data()), 6 * 4},
              {{1, 0, 2, 2}, {3, 2, 1, 1}}, 1, 1);
    std::vector<std::uint32_t> want(6 * 5, 0);
    want[1 * 6 + 2] = 0x101;
    want[1 * 6 + 3] = 0x102;
    want[2 * 6 + 2] = 0x105;
    want[2 * 6 + 3] = 0x106;
    want[3 * 6 + 4] = 0x10B;
    EXPECT_EQ(buffer, want);
}

} // namespace

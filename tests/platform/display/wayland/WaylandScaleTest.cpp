// The scale the images are drawn at, from what the compositor says of outputs and of the
// surface's preferred fractional scale.
#include "platform/display/wayland/WaylandScale.h"

#include <gtest/gtest.h>

namespace {

TEST(WaylandScale, DensestOutputAndFractionsRoundedUp) {
    struct Row {
        const char* name;
        ScaleReport report;
        int scale;
    };
    const Row rows[] = {
        {"nothing known", {{}, {}, 0}, 1},
        {"before entering: the densest output", {{}, {1, 2, 1}, 0}, 2},
        {"on one output", {{1}, {1, 3}, 0}, 1},
        {"across two outputs", {{1, 2}, {1, 2, 3}, 0}, 2},
        {"fractional 1.0", {{2}, {2}, 120}, 1},
        {"fractional 1.25 rounds up", {{1}, {1}, 150}, 2},
        {"fractional 2.0 exactly", {{1}, {1}, 240}, 2},
        {"fractional just above 2", {{}, {}, 241}, 3},
        {"fractional below 1 still 1", {{}, {}, 60}, 1},
        {"a zero scale from a bad output", {{0}, {0}, 0}, 1},
        {"an absurd fraction", {{}, {}, 0xFFFFFFFFu}, 1000},
        {"an absurd output", {{1 << 30}, {}, 0}, 1000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chooseWaylandScale(row.report), row.scale) << row.name;
    }
}

} // namespace

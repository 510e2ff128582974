// The chrome painter that frames, standard scroll bars and controls share: each preset's
// ring colours at the corners, the same rings as DrawEdge where both exist, and a
// rectangle too small for a ring left untouched; the small arrow and the close cross.
#include "GdiTestTarget.h"

#include "platform/gdi/ChromePainter.h"

#include <gtest/gtest.h>

namespace {

// Untouched pixels are recognised by this colour, so it must differ from the ring colours and from
// the black ink used below.
constexpr COLORREF background = RGB(10, 20, 30);

struct Preset {
    const char* name;
    EdgeColours colours;
    // Zero ends the case before the comparison, and the style is then not read. Flags stand before
    // style here, the reverse of DrawEdge's arguments; both are UINT, so a swapped pair would
    // still compile.
    UINT drawEdgeFlags; // the DrawEdge call that draws the same, or 0
    UINT drawEdgeStyle;
};

TEST(ChromePainter, EachEdgesCornerColoursMatchDrawEdge) {
    const Preset presets[] = {
        {"raised box", chrome::raisedBox, BF_RECT, EDGE_RAISED},
        {"raised button", chrome::raisedButton, BF_RECT | BF_SOFT, EDGE_RAISED},
        {"sunken", chrome::sunken, BF_RECT, EDGE_SUNKEN},
        {"pushed", chrome::pushed, 0, 0},
        {"static edge", chrome::staticEdge, 0, 0},
    };
    for (const Preset& p : presets) {
        GdiTestTarget target(20, 20);
        target.fill(background);
        ScopedDc dc(&target);
        // Right and bottom are exclusive, so the last column is 17 and the last row 13. Two rings
        // of one pixel each leave {4, 4, 16, 12} as the inside. The corners at (17, 2) and (2,
        // 13), where the two sides meet, take the bottom right colour.
        const RECT inside = paintEdge(dc, RECT{2, 2, 18, 14}, p.colours);
        EXPECT_EQ(target.at(2, 2), GetSysColor(p.colours.outerTopLeft)) << p.name;
        EXPECT_EQ(target.at(17, 2), GetSysColor(p.colours.outerBottomRight)) << p.name;
        EXPECT_EQ(target.at(2, 13), GetSysColor(p.colours.outerBottomRight)) << p.name;
        EXPECT_EQ(target.at(3, 3), GetSysColor(p.colours.innerTopLeft)) << p.name;
        EXPECT_EQ(target.at(16, 12), GetSysColor(p.colours.innerBottomRight)) << p.name;
        EXPECT_EQ(target.at(4, 4), background) << p.name;
        EXPECT_EQ(inside.left, 4);
        EXPECT_EQ(inside.bottom, 12);
        if (p.drawEdgeFlags == 0) {
            continue;
        }
        GdiTestTarget reference(20, 20);
        reference.fill(background);
        ScopedDc referenceDc(&reference);
        RECT r{2, 2, 18, 14};
        DrawEdge(referenceDc, &r, p.drawEdgeStyle, p.drawEdgeFlags);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(target.at(x, y), reference.at(x, y)) << p.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(ChromePainter, ARectangleWithoutRoomForARingIsLeftAlone) {
    // In turn: no height, no width, inverted both ways, and inverted in height alone. A right of 0
    // from the ink box means that nothing was painted.
    const RECT tooSmall[] = {{5, 5, 15, 5}, {5, 5, 5, 15}, {15, 15, 5, 5}, {5, 9, 15, 4}};
    for (const RECT& r : tooSmall) {
        GdiTestTarget target(20, 20);
        target.fill(background);
        ScopedDc dc(&target);
        paintEdge(dc, r, chrome::raisedButton);
        EXPECT_EQ(target.inkBox(background).right, 0)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(ChromePainter, TheSmallArrowIsFourRowsPointingItsWay) {
    GdiTestTarget target(20, 20);
    target.fill(background);
    ScopedDc dc(&target);
    const COLORREF ink = RGB(0, 0, 0);
    // The ink covers columns 5 to 11 and rows 6 to 9 of the 16 pixel square. The odd width of
    // seven gives the point a column of its own, 8, with three on each side.
    paintSmallArrow(dc, RECT{0, 0, 16, 16}, ArrowDirection::Up, ink);
    EXPECT_EQ(target.inkBox(background).left, 5);
    EXPECT_EQ(target.inkBox(background).right, 12);
    EXPECT_EQ(target.inkBox(background).top, 6);
    EXPECT_EQ(target.inkBox(background).bottom, 10);
    EXPECT_EQ(target.at(8, 6), ink) << "the point is at the top";
    EXPECT_EQ(target.at(5, 6), background);
    EXPECT_EQ(target.at(5, 9), ink) << "the base is at the bottom";
}

// The cross fills eight by seven context pixels centred in its rectangle, is the same
// mirrored either way, and above scale 1 is stepped at the device's resolution: some
// blocks of a context pixel are partly ink.
TEST(ChromePainter, CrossCentredSymmetricAtDeviceResolution) {
    const COLORREF ink = RGB(0, 0, 0);
    for (int scale : {1, 2, 3}) {
        GdiTestTarget target(20, 20, scale);
        target.fill(background);
        ScopedDc dc(&target);
        // The rectangle is 16 by 14, so the cross starts at 2 + (16 - 8) / 2 = 6 across and 3 +
        // (14 - 7) / 2 = 6 down, the half dropped. The ink box is in device pixels: at scale 2 it
        // is {12, 12, 28, 26}.
        paintCross(dc, RECT{2, 3, 18, 17}, ink);
        const RECT box = target.inkBox(background);
        EXPECT_EQ(box.left, 6 * scale) << scale;
        EXPECT_EQ(box.top, 6 * scale) << scale;
        EXPECT_EQ(box.right, 14 * scale) << scale;
        EXPECT_EQ(box.bottom, 13 * scale) << scale;
        int partlyInk = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const int mirrorX = box.right - 1 - (x - box.left);
                const int mirrorY = box.bottom - 1 - (y - box.top);
                ASSERT_EQ(target.at(x, y), target.at(mirrorX, y)) << scale << ": " << x << "," << y;
                ASSERT_EQ(target.at(x, y), target.at(x, mirrorY)) << scale << ": " << x << "," << y;
                // The first device pixel of the block that one context pixel covers: at scale 3, x
                // = 20 gives 18. A pixel unlike it marks a mixed block. At scale 1 each pixel is
                // compared with itself, so the count stays 0.
                const int bx = x - x % scale, by = y - y % scale;
                partlyInk += target.at(x, y) != target.at(bx, by) ? 1 : 0;
            }
        }
        EXPECT_EQ(partlyInk > 0, scale > 1) << scale;
        EXPECT_EQ(target.at(box.left, box.top), ink) << "a stroke starts at each corner";
        EXPECT_EQ(target.at(box.left + 4 * scale, box.top), background) << "open at the top";
    }
}

} // namespace

// Three-dimensional edges: which colour each ring puts at each corner, one-sided edges,
// the middle fill and the adjusted rectangle.
#include "GdiTestTarget.h"

#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

namespace {

// Not one of the system colours, so that every ring pixel shows.
constexpr COLORREF background = RGB(10, 20, 30);

// The cases fill this by position, so the order matters: outer ring first, then inner, each as top
// left and bottom right. The name becomes the suffix of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct EdgeCase {
    const char* name;
    UINT edge;
    int topLeftOuter, bottomRightOuter, topLeftInner, bottomRightInner; // COLOR_ indices
};

class GdiEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(GdiEdge, RingsHaveTheClassicCornerColours) {
    const EdgeCase& c = GetParam();
    GdiTestTarget target(20, 20);
    target.fill(background);
    ScopedDc dc(&target);
    RECT r{2, 2, 18, 14};
    EXPECT_TRUE(DrawEdge(dc, &r, c.edge, BF_RECT));
    EXPECT_EQ(target.at(2, 2), GetSysColor(c.topLeftOuter));
    EXPECT_EQ(target.at(17, 13), GetSysColor(c.bottomRightOuter));
    EXPECT_EQ(target.at(17, 2), GetSysColor(c.bottomRightOuter))
        << "far corners belong to the dark side";
    EXPECT_EQ(target.at(2, 13), GetSysColor(c.bottomRightOuter));
    EXPECT_EQ(target.at(3, 3), GetSysColor(c.topLeftInner));
    EXPECT_EQ(target.at(16, 12), GetSysColor(c.bottomRightInner));
    EXPECT_EQ(target.at(4, 4), background) << "no middle without BF_MIDDLE";
    EXPECT_EQ(r.left, 2) << "no adjustment without BF_ADJUST";
}

// Etched joins the sunken outer ring to the raised inner one, and bump the raised outer to the
// sunken inner, so a change to the colours of the first two rows also concerns the last two.
INSTANTIATE_TEST_SUITE_P(
    Cases, GdiEdge,
    testing::Values(EdgeCase{"raised", EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW,
                             COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                    EdgeCase{"sunken", EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
                             COLOR_3DDKSHADOW, COLOR_3DLIGHT},
                    EdgeCase{"etched", EDGE_ETCHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
                             COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                    EdgeCase{"bump", EDGE_BUMP, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW,
                             COLOR_3DLIGHT}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST(GdiEdges, AdjustAndMiddleWorkOnTheFlaggedSidesOnly) {
    GdiTestTarget target(20, 20);
    ScopedDc dc(&target);
    RECT r{2, 2, 18, 18};
    // Each flagged side moves in by the edge's two rings: 2 + 2 = 4 at the left and top, 18 - 2 =
    // 16 at the right and bottom.
    EXPECT_TRUE(DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 16);
    EXPECT_EQ(r.bottom, 16);
    EXPECT_EQ(target.at(10, 10), GetSysColor(COLOR_BTNFACE));

    GdiTestTarget side(20, 20);
    side.fill(background);
    ScopedDc sideDc(&side);
    RECT s{2, 2, 18, 18};
    // BDR_RAISEDINNER has a single ring, so the one flagged side moves by one pixel, from 18 to
    // 17, and row 17 holds the line.
    DrawEdge(sideDc, &s, BDR_RAISEDINNER, BF_BOTTOM | BF_ADJUST);
    EXPECT_EQ(s.bottom, 17);
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(side.at(10, 17), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(side.at(2, 10), background);
    EXPECT_EQ(side.at(10, 2), background);
}

TEST(GdiEdges, ATinyOrInvertedRectDrawsNoMoreThanItsArea) {
    GdiTestTarget target(10, 10);
    ScopedDc dc(&target);
    RECT dot{5, 5, 6, 6};
    EXPECT_TRUE(DrawEdge(dc, &dot, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
    RECT box = target.inkBox(RGB(255, 255, 255));
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 6);
    // Two rings off each side of a one pixel rectangle would give left 7 and right 4; the adjusted
    // rectangle must not come out inverted.
    EXPECT_LE(dot.left, dot.right);
    RECT inverted{8, 8, 2, 2};
    EXPECT_TRUE(DrawEdge(dc, &inverted, EDGE_SUNKEN, BF_RECT));
    // The corners are put in order first, so (2, 2) is the top left and shows the sunken edge's
    // outer colour.
    EXPECT_EQ(target.at(2, 2), GetSysColor(COLOR_BTNSHADOW));
}

} // namespace

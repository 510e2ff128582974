// The scroll bar's numbers without a window: the clamp of range, page and position, the
// thumb's place at the ends of the range and of the bar's size, which part a point falls
// on, and where a dragged thumb lands, for the control and the standard bars alike.
#include "platform/window/state/ScrollBarModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

ScrollBarModel made(int minimum, int maximum, UINT page, int position) {
    ScrollBarModel m;
    m.setInfo(SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum, page,
                         position, 0});
    return m;
}

TEST(ScrollBarModel, InfoIsClampedToTheRangeAndThePage) {
    struct Row {
        int nMin, nMax;
        UINT nPage;
        int nPos;
        int minimum, maximum;
        UINT page;
        int position, highest;
    } rows[] = {
        {0, 50, 10, 45, 0, 50, 10, 41, 41},    // a full page must fit below the maximum
        {0, 50, 0, 70, 0, 50, 0, 50, 50},      // no page: the maximum itself
        {0, 50, 10, -3, 0, 50, 10, 0, 41},     // below the range
        {0, 9, 500, 5, 0, 9, 10, 0, 0},        // a page larger than the range is the range
        {20, 10, 0, 15, 20, 20, 0, 20, 20},    // a maximum under the minimum is the minimum
        {-10, 10, 5, -20, -10, 10, 5, -10, 6}, // negative ends
        {INT_MIN, INT_MAX, UINT_MAX, INT_MAX, INT_MIN, INT_MAX, UINT_MAX, INT_MIN + 1,
         INT_MIN + 1}, // the widest range, in 64 bits
    };
    for (const Row& r : rows) {
        ScrollBarModel m = made(r.nMin, r.nMax, r.nPage, r.nPos);
        EXPECT_EQ(m.minimum, r.minimum) << r.nMin << ".." << r.nMax;
        EXPECT_EQ(m.maximum, r.maximum) << r.nMin << ".." << r.nMax;
        EXPECT_EQ(m.page, r.page) << r.nMin << ".." << r.nMax;
        EXPECT_EQ(m.position, r.position) << r.nMin << ".." << r.nMax;
        EXPECT_EQ(m.highest(), r.highest) << r.nMin << ".." << r.nMax;
    }
}

TEST(ScrollBarModel, MaskFieldsStandAlone) {
    ScrollBarModel m = made(0, 100, 20, 60);
    // A smaller range alone: the position follows it down, the page stays.
    EXPECT_EQ(m.setInfo(SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE, 0, 50, 0, 0, 0}), 31);
    EXPECT_EQ(m.page, 20u);
    EXPECT_EQ(m.setPosition(-1), 31);
    EXPECT_EQ(m.position, 0);
    EXPECT_EQ(m.setPosition(1LL << 40), 0);
    EXPECT_EQ(m.position, 31);

    m.trackPosition = 12;
    SCROLLINFO got{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 99, -1, -1};
    m.getInfo(got, true);
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 50);
    EXPECT_EQ(got.nPage, 20u);
    EXPECT_EQ(got.nPos, 31);
    EXPECT_EQ(got.nTrackPos, 12);
    m.getInfo(got, false);
    EXPECT_EQ(got.nTrackPos, 31);
    SCROLLINFO onlyPos{sizeof(SCROLLINFO), SIF_POS, -1, -1, 99, -1, -1};
    m.getInfo(onlyPos, true);
    EXPECT_EQ(onlyPos.nMin, -1); // fields outside the mask are left alone
    EXPECT_EQ(onlyPos.nPage, 99u);
    EXPECT_EQ(onlyPos.nTrackPos, -1);
}

TEST(ScrollBarModel, ThumbKeepsMinReachesEnds) {
    struct Row {
        int minimum, maximum;
        UINT page;
        int shown, length, thickness;
        int arrow, thumbStart, thumbLength;
    } rows[] = {
        {0, 99, 50, 0, 100, 13, 13, 13, 37},  // half the range, half the track
        {0, 99, 10, 0, 100, 13, 13, 13, 8},   // 7 pixels of page: the minimum thumb
        {0, 99, 10, 90, 100, 13, 13, 79, 8},  // the highest position ends at the arrow
        {0, 99, 10, 45, 100, 13, 13, 46, 8},  // the middle
        {0, 99, 10, 500, 100, 13, 13, 79, 8}, // a shown position past the end
        {0, 100, 0, 50, 100, 13, 13, 43, 13}, // no page: as long as the bar is thick
        {0, 99, 100, 0, 100, 13, 13, 0, 0},   // the page covers all: no thumb
        {5, 5, 0, 5, 100, 13, 13, 0, 0},      // one position: no thumb
        {0, 99, 10, 0, 33, 13, 13, 0, 0},     // a 7-pixel track shows no thumb
        {0, 99, 10, 90, 34, 13, 13, 13, 8},   // an 8-pixel track is all thumb
        {0, 99, 10, 0, 20, 13, 10, 0, 0},     // shorter than two arrows: halves
        {INT_MIN, INT_MAX, 0, INT_MAX, 100, 13, 13, 74, 13}, // no overflow at the widest
        {0, 9, 1, 9, 110, 13, 13, 89, 8}, // few positions: the last one at the end
    };
    for (const Row& r : rows) {
        ScrollBarLayout l =
            made(r.minimum, r.maximum, r.page, 0).layout(r.length, r.thickness, r.shown);
        SCOPED_TRACE(testing::Message() << r.minimum << ".." << r.maximum << " page " << r.page
                                        << " at " << r.shown << " length " << r.length);
        EXPECT_EQ(l.length, r.length);
        EXPECT_EQ(l.arrow, r.arrow);
        EXPECT_EQ(l.thumbStart, r.thumbStart);
        EXPECT_EQ(l.thumbLength, r.thumbLength);
    }
}

TEST(ScrollBarModel, APointFallsOnTheArrowsTheTrackOrTheThumb) {
    using P = ScrollBarPart;
    // 100 pixels, 13-pixel arrows, the 8-pixel thumb from 46 to 53.
    const ScrollBarLayout middle = made(0, 99, 10, 0).layout(100, 13, 45);
    const ScrollBarLayout still = made(0, 99, 100, 0).layout(100, 13, 0);
    struct Row {
        int along;
        P onMiddle, onStill;
    } rows[] = {
        {-1, P::None, P::None},         {0, P::LineUp, P::LineUp},      {12, P::LineUp, P::LineUp},
        {13, P::PageUp, P::None},       {45, P::PageUp, P::None},       {46, P::Thumb, P::None},
        {53, P::Thumb, P::None},        {54, P::PageDown, P::None},     {86, P::PageDown, P::None},
        {87, P::LineDown, P::LineDown}, {99, P::LineDown, P::LineDown}, {100, P::None, P::None},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(scrollBarPartAt(middle, r.along), r.onMiddle) << r.along;
        EXPECT_EQ(scrollBarPartAt(still, r.along), r.onStill) << r.along;
    }
}

// Wherever the pointer takes the thumb and moves it, the thumb drawn at the new position
// stays under the pointer (within the pixel a rounding costs, or half a step where there
// are fewer positions than pixels) and the ends are reached.
TEST(ScrollBarModel, DraggedThumbStopsAtEnds) {
    struct Row {
        int maximum;
        UINT page;
        int length;
    } rows[] = {{99, 10, 100}, {9, 1, 110}, {100000, 0, 120}, {40, 30, 60}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "0.." << r.maximum << " page " << r.page);
        ScrollBarModel m = made(0, r.maximum, r.page, 0);
        ScrollBarLayout l = m.layout(r.length, 13, m.position);
        const int grab = 3, room = r.length - 2 * l.arrow - l.thumbLength;
        const int range = m.highest() - m.minimum, tolerance = 1 + room / (2 * range);
        m.beginDrag(l, l.thumbStart + grab);
        EXPECT_EQ(m.trackPosition, 0);
        EXPECT_FALSE(m.dragTo(l, l.thumbStart + grab)); // not moved: nothing to report
        for (int at = 0; at <= room; ++at) {
            m.dragTo(l, l.arrow + at + grab);
            int drawn = m.layout(r.length, 13, m.trackPosition).thumbStart - l.arrow;
            EXPECT_LE(std::abs(drawn - at), tolerance) << "pointer at " << at;
        }
        EXPECT_EQ(m.trackPosition, m.highest());
        EXPECT_FALSE(m.dragTo(l, r.length + 50)); // beyond the end: still the highest
        EXPECT_TRUE(m.dragTo(l, -50));
        EXPECT_EQ(m.trackPosition, 0);
        EXPECT_EQ(m.position, 0); // a drag moves only the track position
    }
    ScrollBarModel still = made(0, 9, 10, 0);
    ScrollBarLayout none = still.layout(100, 13, 0);
    still.beginDrag(none, 40);
    EXPECT_FALSE(still.dragTo(none, 80)); // no thumb, no drag
    EXPECT_EQ(still.trackPosition, 0);
}

} // namespace

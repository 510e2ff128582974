// ScrollWindowEx: the pixels move in the backing image, the display repeats the move as
// a scroll copy, the uncovered area is reported and invalidated as asked, children move
// with SW_SCROLLCHILDREN, and bad arguments get 0.
#include "WindowTestSupport.h"

#include "platform/gdi/Gdi.h"

namespace {

class ScrollWindowTest : public WindowTest {
  protected:
    // Horizontal stripes, one colour per 10 rows, drawn outside any paint.
    void stripe(HWND top) {
        HDC dc = GetDC(top);
        for (int band = 0; band < 12; ++band) {
            RECT r{0, band * 10, 200, band * 10 + 10};
            HBRUSH b = CreateSolidBrush(RGB(band * 20, 0, 255 - band * 20));
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
    }
};

TEST_F(ScrollWindowTest, ReportsTheUncoveredAreaAndItsKind) {
    struct Case {
        int dx, dy;
        bool withScroll;
        int kind;
        RECT update;
    };
    const RECT scroll{10, 20, 110, 80};
    const Case cases[] = {
        {0, 10, false, SIMPLEREGION, {0, 0, 200, 10}},
        {0, -15, true, SIMPLEREGION, {10, 65, 110, 80}},
        {5, 10, true, COMPLEXREGION, {10, 20, 110, 80}},
        {0, 0, true, NULLREGION, {0, 0, 0, 0}},
        {0, 1000000, true, SIMPLEREGION, {10, 20, 110, 80}}, // everything leaves
    };
    HWND top = makeTop(200, 120);
    for (const Case& c : cases) {
        RECT update{-1, -1, -1, -1};
        int kind = ScrollWindowEx(top, c.dx, c.dy, c.withScroll ? &scroll : nullptr, nullptr,
                                  nullptr, &update, 0);
        EXPECT_EQ(kind, c.kind) << c.dx << "," << c.dy;
        bool same = update.left == c.update.left && update.top == c.update.top &&
                    update.right == c.update.right && update.bottom == c.update.bottom;
        EXPECT_TRUE(same) << c.dx << "," << c.dy << ": " << update.left << "," << update.top << ","
                          << update.right << "," << update.bottom;
    }
    int bogusRegion = 0;
    EXPECT_EQ(ScrollWindowEx(top, 0, 1, nullptr, nullptr, &bogusRegion, nullptr, 0), 0);
    EXPECT_EQ(
        ScrollWindowEx(reinterpret_cast<HWND>(0x7777), 0, 1, nullptr, nullptr, nullptr, nullptr, 0),
        0);
}

TEST_F(ScrollWindowTest, PixelsMoveAndTheDisplayRepeatsTheMove) {
    HWND top = makeTop(200, 120);
    runLoop();
    stripe(top);
    runLoop();
    ASSERT_TRUE(display->showsCurrentImage(top));
    unsigned before = pixel(top, 50, 25);
    unsigned belowClip = pixel(top, 50, 105);
    std::vector<PresentedFrame> frames;
    display->onPresent = [&](HWND, const PresentedFrame& f) { frames.push_back(f); };
    RECT clip{0, 0, 200, 100};
    ScrollWindowEx(top, 0, 30, nullptr, &clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    RECT invalid{};
    ASSERT_TRUE(GetUpdateRect(top, &invalid, FALSE));
    EXPECT_EQ(invalid.top, 0);
    EXPECT_EQ(invalid.bottom, 30);
    EXPECT_EQ(pixel(top, 50, 55), before);
    EXPECT_EQ(pixel(top, 50, 105), belowClip) << "outside the clip nothing moves";
    runLoop();
    EXPECT_TRUE(display->showsCurrentImage(top));
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames.front().copies.size(), 1u);
    EXPECT_EQ(frames.front().copies.front().dy, 30);
    for (const RECT& r : frames.front().rects) {
        EXPECT_LE(r.bottom, 30) << "only the erased band is sent again";
    }
}

TEST_F(ScrollWindowTest, ScrollChildrenMovesThem) {
    HWND top = makeTop(200, 120);
    HWND child = makeChild(top, 20, 20, 40, 20);
    HWND outside = makeChild(top, 150, 90, 20, 20);
    runLoop();
    RECT scroll{0, 0, 100, 80};
    ScrollWindowEx(top, 0, 10, &scroll, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    RECT moved{}, kept{};
    GetWindowRect(child, &moved);
    GetWindowRect(outside, &kept);
    RECT origin{};
    GetWindowRect(top, &origin);
    EXPECT_EQ(moved.top - origin.top, 30);
    EXPECT_EQ(kept.top - origin.top, 90);
    runLoop();
    EXPECT_TRUE(display->showsCurrentImage(top));
}

} // namespace

// The image's move waits for the next drawing or reading, and lands before either: what is
// drawn after the scroll stays where it was drawn, and a reader sees the pixels moved even
// while the window still has to paint there.
TEST_F(ScrollWindowTest, MoveLandsBeforeDrawOrRead) {
    HWND top = makeTop(200, 120);
    runLoop();
    stripe(top);
    unsigned stripeAt25 = pixel(top, 50, 25);
    ScrollWindowEx(top, 0, 30, nullptr, nullptr, nullptr, nullptr, 0);
    HDC dc = GetDC(top);
    RECT mark{40, 50, 60, 60};
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &mark, green);
    DeleteObject(green);
    EXPECT_EQ(pixel(top, 50, 55), 0x00C800u) << "drawn after the scroll, so not moved";
    EXPECT_EQ(pixel(top, 100, 55), stripeAt25) << "moved before the drawing";

    InvalidateRect(top, nullptr, FALSE);
    unsigned stripeAt5 = pixel(top, 100, 5);
    ScrollWindowEx(top, 0, 20, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(pixel(top, 100, 25), stripeAt5) << "a reader sees the move made";
}

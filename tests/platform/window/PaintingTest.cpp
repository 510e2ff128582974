// A few pixels of the headless image: painting in painter's order, the border, the
// scroll bar, device contexts that follow their window, and presenting: at the frames'
// pace, at once before the thread blocks, only what changed, and a finished first frame.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/core/BlockingWait.h"
#include "platform/core/CoreServices.h"
#include "platform/gdi/DrawingBatch.h"
#include "platform/gdi/Gdi.h"

#include <chrono>
#include <map>
#include <thread>

namespace {

// In the form pixel() returns, 0xRRGGBB. Tests that compare bare window background with it rely on
// that background being white.
constexpr unsigned white = 0xFFFFFF;

// A COLORREF keeps red in its lowest byte while pixel() has red highest, so the bytes are swapped:
// RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
unsigned rgbOf(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Children whose WM_PAINT fills their client area with a colour of their own.
std::map<HWND, COLORREF> fillColours;

// Message handler that looks the window up in fillColours. A window without an entry gets false
// and so its normal painting; changing an entry has no effect until the window is invalidated and
// painted again.
bool paintFill(HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    auto it = fillColours.find(h);
    if (m != WM_PAINT || it == fillColours.end()) {
        return false;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH brush = CreateSolidBrush(it->second);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    EndPaint(h, &ps);
    r = 0;
    return true;
}

class PaintTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The map outlives a test and is keyed by handle, so an entry left behind could colour a
        // new window that happens to get the same handle.
        fillColours.clear();
        handler = paintFill;
    }
};

} // namespace

TEST_F(PaintTest, ChildFillsItsRectangleOverTheErasedParent) {
    HWND top = makeTop(100, 80);
    HWND child = makeChild(top, 10, 20, 30, 15);
    fillColours[child] = RGB(255, 0, 0);
    runLoop();
    // The child covers x 10 to 39 and y 20 to 34. Its first and last pixels are checked, then the
    // nearest one outside on the right and on the left.
    EXPECT_EQ(pixel(top, 10, 20), 0xFF0000u);
    EXPECT_EQ(pixel(top, 39, 34), 0xFF0000u);
    EXPECT_EQ(pixel(top, 40, 34), rgbOf(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(pixel(top, 9, 20), rgbOf(GetSysColor(COLOR_WINDOW)));
}

TEST_F(PaintTest, BorderIsOneBlackLine) {
    HWND top = makeTop(100, 80);
    HWND child = makeChild(top, 10, 10, 30, 20, WS_VISIBLE | WS_BORDER);
    fillColours[child] = RGB(0, 0, 255);
    runLoop();
    // The 30x20 child spans (10, 10) to (39, 29) with its border, which leaves (11, 11) to (38,
    // 28) for the fill. Both corners of each are checked.
    EXPECT_EQ(pixel(top, 10, 10), 0x000000u);
    EXPECT_EQ(pixel(top, 39, 29), 0x000000u);
    EXPECT_EQ(pixel(top, 25, 10), 0x000000u);
    EXPECT_EQ(pixel(top, 11, 11), 0x0000FFu);
    EXPECT_EQ(pixel(top, 38, 28), 0x0000FFu);
    EXPECT_NE(pixel(top, 9, 9), 0x000000u);
}

TEST_F(PaintTest, HigherSiblingStaysOnTopWhenTheLowerOneRepaints) {
    HWND top = makeTop(100, 80);
    // Of two siblings the one made first lies on top. They overlap from (20, 20) to (39, 39), so
    // (30, 30) belongs to both.
    HWND upper = makeChild(top, 0, 0, 40, 40);
    HWND lower = makeChild(top, 20, 20, 40, 40);
    fillColours[upper] = RGB(0, 255, 0);
    fillColours[lower] = RGB(255, 0, 0);
    runLoop();
    EXPECT_EQ(pixel(top, 30, 30), 0x00FF00u);
    // Only the lower window repaints here, so its fill must be clipped around the upper one, which
    // gets no chance to paint itself back on top.
    InvalidateRect(lower, nullptr, TRUE);
    runLoop();
    EXPECT_EQ(pixel(top, 30, 30), 0x00FF00u);
    EXPECT_EQ(pixel(top, 50, 50), 0xFF0000u);
    // hiding the upper one uncovers the lower one
    ShowWindow(upper, SW_HIDE);
    runLoop();
    EXPECT_EQ(pixel(top, 30, 30), 0xFF0000u);
    // Where only the hidden window was, the parent's background must have been erased again.
    EXPECT_EQ(pixel(top, 5, 5), rgbOf(GetSysColor(COLOR_WINDOW)));
}

TEST_F(PaintTest, ChildIsClippedToItsParent) {
    HWND top = makeTop(100, 80);
    HWND parent = makeChild(top, 10, 10, 20, 20);
    HWND child = makeChild(parent, 10, 10, 50, 50);
    fillColours[parent] = RGB(0, 0, 255);
    fillColours[child] = RGB(255, 0, 0);
    runLoop();
    // In the top window's coordinates the child would span 20 to 69, but its parent ends at 29. So
    // (25, 25) shows the child, and (35, 35) must stay background.
    EXPECT_EQ(pixel(top, 25, 25), 0xFF0000u);
    EXPECT_EQ(pixel(top, 35, 35), white);
}

TEST_F(PaintTest, KeptDcFollowsItsWindowAndDiesAfterIt) {
    HWND top = makeTop(100, 80);
    HWND child = makeChild(top, 0, 0, 10, 10);
    HDC dc = GetDC(child);
    // Asking again for the same window gives the same context, not a new one.
    EXPECT_EQ(GetDC(child), dc);
    runLoop();
    MoveWindow(child, 50, 50, 10, 10, TRUE);
    runLoop();
    RECT rc{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    // Drawn through a context obtained before the move: its origin must now be (50, 50), so the
    // fill lands there and not at the old place. No loop runs before the pixels are read.
    FillRect(dc, &rc, brush);
    EXPECT_EQ(pixel(top, 55, 55), 0xFF00FFu);
    EXPECT_EQ(pixel(top, 5, 5), white);
    EXPECT_EQ(ReleaseDC(child, dc), 1);
    DestroyWindow(child);
    FillRect(dc, &rc, brush); // the context is gone: nothing happens
    DeleteObject(brush);
}

TEST_F(PaintTest, ScrollBarAppearsWhenTheFrameChanges) {
    HWND top = makeTop(100, 80);
    HWND box = makeChild(top, 0, 0, 60, 60, WS_VISIBLE | WS_BORDER);
    runLoop();
    EXPECT_EQ(pixel(top, 52, 30), white);
    SetWindowLongW(box, GWL_STYLE, WS_VISIBLE | WS_BORDER | WS_VSCROLL);
    // The style alone does not move the client area; SWP_FRAMECHANGED has the frame worked out
    // anew. The zeros for place and size are ignored because of the other flags.
    SetWindowPos(box, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    runLoop();
    EXPECT_NE(pixel(top, 52, 30), white);
    EXPECT_EQ(pixel(top, 59, 30), 0x000000u); // the border stays outside the bar
}

// The border, both standard scroll bars and the corner between them: one session.
TEST_F(PaintTest, AFrameWithScrollBarsIsDrawnInOneDrawingSession) {
    HWND top = makeTop(100, 80);
    HWND box = makeChild(top, 0, 0, 60, 60, WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 40, 8, 10, 0};
    SetScrollInfo(box, SB_VERT, &info, TRUE);
    runLoop();
    // The counter keeps running across tests, so the difference is taken. RDW_UPDATENOW redraws
    // during the call, with no loop in between to add sessions of its own.
    std::uint64_t before = drawingSessionsOpened();
    RedrawWindow(box, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(drawingSessionsOpened() - before, 1u);
    EXPECT_EQ(pixel(top, 0, 30), 0x000000u); // the border
    EXPECT_NE(pixel(top, 52, 30), white);    // the vertical bar
    EXPECT_NE(pixel(top, 30, 52), white);    // the horizontal bar
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnce) {
    HWND top = makeTop(100, 80);
    HWND child = makeChild(top, 0, 0, 20, 20);
    fillColours[child] = RGB(255, 0, 0);
    runLoop();
    // The starting point matters: everything is shown and a frame has just gone out, so the next
    // paint comes too soon for another.
    ASSERT_TRUE(display->showsCurrentImage(top));
    int before = display->presentCount(top);
    // Just after a present: painted now, shown with a later frame.
    fillColours[child] = RGB(0, 255, 0);
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(child);
    EXPECT_EQ(pixel(top, 5, 5), 0x00FF00u);
    // The image already has the new colour while the display still shows the old one, and no
    // present has been counted.
    EXPECT_EQ(display->presentCount(top), before);
    EXPECT_FALSE(display->showsCurrentImage(top));
    // A frame interval later the next paint presents both changes in one frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fillColours[child] = RGB(0, 0, 255);
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(child);
    // One present for two paints: the green one that was held back and the blue one travel
    // together.
    EXPECT_EQ(display->presentCount(top), before + 1);
    EXPECT_TRUE(display->showsCurrentImage(top));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(PaintTest, InvalidIsPaintedAndShownBeforeABlock) {
    HWND top = makeTop(100, 80);
    HWND child = makeChild(top, 0, 0, 20, 20);
    fillColours[child] = RGB(255, 0, 0);
    runLoop();
    int before = display->presentCount(top);
    int waits = 0;
    // Runs when the thread is about to block. The checks are made in here because by this moment
    // the paint and the present must both be over.
    display->onBlockingWait = [&] {
        ++waits;
        EXPECT_EQ(pixel(top, 5, 5), 0x00FF00u);
        EXPECT_TRUE(display->showsCurrentImage(top));
    };
    fillColours[child] = RGB(0, 255, 0);
    InvalidateRect(child, nullptr, FALSE);
    {
        // Neither the loop nor UpdateWindow has run since the invalidation, so the wait itself
        // must bring the window up to date.
        BlockingWait wait;
        BlockingWait inner; // a wait inside a wait asks nothing again
    }
    // One call for two nested waits; this also proves that the checks inside the callback ran at
    // all.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(display->presentCount(top), before + 1);
}

TEST_F(PaintTest, TheFirstFrameIsTheFinishedWindow) {
    HWND top = makeTop(100, 80);
    HWND child = makeChild(top, 10, 10, 20, 20);
    fillColours[child] = RGB(255, 0, 0);
    UpdateWindow(top); // painted while the window is being built: not shown yet
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    HWND late = makeChild(top, 40, 10, 20, 20);
    fillColours[late] = RGB(0, 0, 255);
    UpdateWindow(late);
    // More than a frame has passed since the first paint, so it is not the frame pace that holds
    // the present back but the unfinished window.
    EXPECT_EQ(display->presentCount(top), 0);
    bool firstWasFinished = false;
    display->onPresent = [&](HWND t, const PresentedFrame&) {
        // presentCount already includes the present being reported, so 1 marks the very first
        // frame. The pixel (45, 15) lies in the child that was added late.
        if (t == top && display->presentCount(top) == 1) {
            firstWasFinished = display->showsCurrentImage(top) && pixel(top, 45, 15) == 0x0000FFu;
        }
    };
    runLoop();
    EXPECT_TRUE(firstWasFinished);
    EXPECT_EQ(display->presentCount(top), 1);
    EXPECT_TRUE(display->showsCurrentImage(top));
}

TEST_F(PaintTest, APresentCarriesOnlyWhatChanged) {
    HWND top = makeTop(200, 120);
    HWND small = makeChild(top, 30, 40, 16, 10);
    fillColours[small] = RGB(255, 0, 0);
    runLoop();
    std::vector<RECT> rects;
    // Each present overwrites the list, so after the loop it holds the rectangles of the last one.
    display->onPresent = [&](HWND, const PresentedFrame& frame) { rects = frame.rects; };
    fillColours[small] = RGB(0, 255, 0);
    InvalidateRect(small, nullptr, FALSE);
    runLoop();
    // Stops the test before rects[0] is read if nothing was presented. Right and bottom are
    // exclusive: 30 + 16 = 46 and 40 + 10 = 50.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left, 30);
    EXPECT_EQ(rects[0].top, 40);
    EXPECT_EQ(rects[0].right, 46);
    EXPECT_EQ(rects[0].bottom, 50);
    EXPECT_TRUE(display->showsCurrentImage(top));
}

TEST_F(PaintTest, PaintStructHasRectAndErase) {
    HWND top = makeTop(100, 80);
    runLoop();
    PAINTSTRUCT seen{};
    int erases = 0;
    // Replaces the fixture's paintFill. WM_ERASEBKGND is counted and still passed on, while
    // WM_PAINT is answered here, keeping the PAINTSTRUCT for the checks below.
    handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (h == top && m == WM_ERASEBKGND) {
            ++erases;
        }
        if (h != top || m != WM_PAINT) {
            return false;
        }
        BeginPaint(h, &seen);
        EndPaint(h, &seen);
        r = 0;
        return true;
    };
    RECT part{5, 6, 15, 16};
    // FALSE asks for no erasing, so BeginPaint must send no WM_ERASEBKGND and report fErase as
    // false.
    InvalidateRect(top, &part, FALSE);
    RECT update;
    // Looks at the update area without validating it, so the paint is still due when the loop
    // runs.
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    runLoop();
    EXPECT_EQ(seen.rcPaint.left, 5);
    EXPECT_EQ(seen.rcPaint.bottom, 16);
    EXPECT_EQ(erases, 0);
    EXPECT_FALSE(seen.fErase);
    InvalidateRect(top, nullptr, TRUE);
    runLoop();
    // Invalidating with TRUE leads to exactly one erase, which also shows that the counter works
    // and the earlier 0 meant something.
    EXPECT_EQ(erases, 1);
}

// At scale 2 the backing image is twice the size both ways, a child's fill covers
// whole 2x2 blocks, the border is two device pixels, and everything the windows see
// (sizes, client rectangles, clicks) stays in scale-1 coordinates.
TEST_F(PaintTest, AtScaleTwoImageDoublesCoordinatesStay) {
    setInterfaceScale(2);
    HWND top = makeTop(220, 128);
    HWND child = makeChild(top, 90, 100, 30, 10, WS_VISIBLE | WS_BORDER);
    fillColours[child] = RGB(255, 0, 0);
    runLoop();
    cairo_surface_t* image = backingImage(top);
    ASSERT_NE(image, nullptr);
    // 220 * 2 = 440 wide and 128 * 2 = 256 high.
    EXPECT_EQ(cairo_image_surface_get_width(image), 440);
    EXPECT_EQ(cairo_image_surface_get_height(image), 256);
    RECT client{};
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 28) << "a 30-pixel child with a border keeps 28 inside";
    // pixel() reads device pixels of the image.
    EXPECT_EQ(pixel(top, 180, 200), 0x000000u);
    // The child's corner (90, 100) is device pixel (180, 200). The border takes two pixels, so the
    // fill starts at (182, 202).
    EXPECT_EQ(pixel(top, 181, 201), 0x000000u);
    EXPECT_EQ(pixel(top, 182, 202), 0xFF0000u);
    // The child ends before x = 240 and y = 220. With two border pixels off each, (237, 217) is
    // the last filled pixel and x = 238 is border again.
    EXPECT_EQ(pixel(top, 237, 217), 0xFF0000u);
    EXPECT_EQ(pixel(top, 238, 217), 0x000000u);
    EXPECT_EQ(pixel(top, 179, 200), rgbOf(GetSysColor(COLOR_WINDOW)));
    received.clear();
    // Given in scale-1 coordinates, where the child spans x 90 to 119 and y 100 to 109. Halved as
    // if it were a device pixel, the point would be (50, 52) and miss the child.
    display->click(100, 105, top);
    runLoop();
    bool reached = false;
    for (const Received& r : messagesTo(child)) {
        reached = reached || r.message == WM_LBUTTONDOWN;
    }
    EXPECT_TRUE(reached) << "a click at (100, 105) reaches the child at any scale";
}

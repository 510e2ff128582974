// The progress bar: range and position messages as a table, and a position change that
// is painted and shown before the thread blocks, without the message loop running.
#include "ControlFixture.h"

#include "platform/core/BlockingWait.h"
#include "platform/gdi/DrawingBatch.h"

namespace {

class ProgressTest : public ControlFixture {};

TEST_F(ProgressTest, RangeAndPositionMessages) {
    HWND bar = create(PROGRESS_CLASSW, nullptr, 0, 10, 10, 200, 12);
    PBRANGE range{-1, -1};
    const MessageRow rows[] = {
        {PBM_GETRANGE, TRUE, 0, 0},
        {PBM_GETRANGE, FALSE, 0, 100},
        {PBM_SETRANGE32, 0, 4, MAKELONG(0, 100)},
        {PBM_SETPOS, 2, 0, 0},
        {PBM_SETPOS, 9, 0, 2}, // clamped to the range
        {PBM_GETPOS, 0, 0, 4},
        {PBM_SETPOS, WPARAM(-3), 0, 4},
        {PBM_GETPOS, 0, 0, 0},
        {PBM_DELTAPOS, 3, 0, 0},
        {PBM_GETPOS, 0, 0, 3},
        {PBM_SETRANGE32, 0, 0, MAKELONG(0, 4)},
        {PBM_GETPOS, 0, 0, 0},
        {PBM_SETRANGE32, 10, 20, MAKELONG(0, 0)},
        {PBM_GETPOS, 0, 0, 10},
        {PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range), 20},
        {CCM_SETBKCOLOR, 0, 0, static_cast<LRESULT>(CLR_DEFAULT)},
        {CCM_SETBKCOLOR, 0, static_cast<LPARAM>(0xFF00000F), 0},
    };
    expectAnswers(bar, rows);
    EXPECT_EQ(range.iLow, 10);
    EXPECT_EQ(range.iHigh, 20);
    EXPECT_TRUE(takeNotes().empty()); // a progress bar reports nothing
}

// A run that blocks the loop: no pump, and each step is painted and shown by the time
// the thread is about to wait.
void aboutToBlock() {
    BlockingWait wait;
}

TEST_F(ProgressTest, FillsInProportionBeforeTheThreadBlocks) {
    for (DWORD style : {DWORD{0}, PBS_SMOOTH}) {
        HWND bar = create(PROGRESS_CLASSW, nullptr, style, 10, 10, 202, 12);
        SendMessageW(bar, PBM_SETRANGE32, 0, 4);
        SendMessageW(bar, CCM_SETBKCOLOR, 0, RGB(255, 255, 255));
        SendMessageW(bar, PBM_SETPOS, 2, 0);
        aboutToBlock();
        COLORREF bar0 = GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_EQ(pixel(bar, 3, 6), bar0) << "style " << style;
        EXPECT_EQ(pixel(bar, 150, 6), RGB(255, 255, 255)) << "style " << style;
        EXPECT_TRUE(display->showsCurrentImage(parent)) << "style " << style;
        SendMessageW(bar, PBM_SETPOS, 4, 0);
        aboutToBlock();
        EXPECT_EQ(pixel(bar, 198, 6), bar0) << "style " << style;
        EXPECT_TRUE(display->showsCurrentImage(parent)) << "style " << style;
        DestroyWindow(bar);
    }
}

TEST_F(ProgressTest, VerticalFillsFromTheBottom) {
    HWND bar = create(PROGRESS_CLASSW, nullptr, PBS_VERTICAL | PBS_SMOOTH, 10, 10, 12, 102);
    SendMessageW(bar, PBM_SETRANGE32, 0, 10);
    SendMessageW(bar, CCM_SETBKCOLOR, 0, RGB(0, 0, 0));
    SendMessageW(bar, PBM_SETPOS, 5, 0);
    aboutToBlock();
    EXPECT_EQ(pixel(bar, 6, 95), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(bar, 6, 10), RGB(0, 0, 0));
}

// The tool's bar at the end of 99 steps holds 36 blocks; its paint is one drawing
// session, however many blocks it fills.
TEST_F(ProgressTest, AFullBarOfBlocksPaintsInOneDrawingSession) {
    HWND bar = create(PROGRESS_CLASSW, nullptr, 0, 1, 100, 218, 8);
    SendMessageW(bar, PBM_SETRANGE32, 0, 99);
    SendMessageW(bar, PBM_SETPOS, 99, 0);
    UpdateWindow(bar);
    InvalidateRect(bar, nullptr, TRUE);
    std::uint64_t before = drawingSessionsOpened();
    UpdateWindow(bar);
    EXPECT_EQ(drawingSessionsOpened() - before, 1u);
    const COLORREF block = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    for (int x : {1, 4, 7, 211, 214}) { // blocks of four, two apart
        EXPECT_EQ(pixel(bar, x, 3), block) << x;
    }
    for (int x : {0, 5, 6, 215, 217}) {
        EXPECT_EQ(pixel(bar, x, 3), face) << x;
    }
    EXPECT_EQ(pixel(bar, 7, 0), face);
}

} // namespace

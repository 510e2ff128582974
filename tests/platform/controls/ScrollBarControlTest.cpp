// The scroll-bar control: the window manager's SB_CTL calls reach it, and a click on
// an arrow, on the track and a drag of the thumb report to the parent in order.
#include "ControlFixture.h"

#include "platform/gdi/DrawingBatch.h"

namespace {

class ScrollBarTest : public ControlFixture {
  protected:
    static LPARAM from(HWND h) { return reinterpret_cast<LPARAM>(h); }
};

TEST_F(ScrollBarTest, ControlCallsAreForwarded) {
    HWND bar = create(WC_SCROLLBARW, nullptr, SBS_VERT, 10, 10, 13, 100);
    SCROLLINFO set{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 10, 45, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &set, TRUE), 41); // clamped to max - page + 1
    SCROLLINFO got{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
    EXPECT_EQ(got.nMax, 50);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 41);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 3, TRUE), 41);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    EXPECT_EQ(SendMessageW(bar, SBM_SETPOS, static_cast<WPARAM>(-5), 0), 3);
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 0);
}

TEST_F(ScrollBarTest, ClicksAndDragReportInOrder) {
    HWND bar = create(WC_SCROLLBARW, nullptr, SBS_VERT, 10, 10, 13, 130);
    SCROLLINFO set{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &set, TRUE);
    display->click(16, 135); // the down arrow
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_VSCROLL, SB_LINEDOWN, 0, from(bar)},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0, from(bar)}}));
    display->click(16, 100); // the track below the thumb
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_VSCROLL, SB_PAGEDOWN, 0, from(bar)},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0, from(bar)}}));
    display->press(16, 26); // the thumb, at the top of the track
    display->move(16, 80);
    display->release(16, 80);
    pump();
    std::vector<Note> notes = takeNotes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].low, SB_THUMBTRACK);
    EXPECT_GT(notes[0].high, 0);
    EXPECT_EQ(notes[1], (Note{WM_VSCROLL, SB_THUMBPOSITION, notes[0].high, from(bar)}));
    EXPECT_EQ(notes[2].low, SB_ENDSCROLL);
}

// A held arrow steps at once, again after the pause, then at the steady interval; a held
// thumb does not repeat.
TEST_F(ScrollBarTest, HeldArrowRepeatsThumbNot) {
    HWND bar = create(WC_SCROLLBARW, nullptr, SBS_VERT, 10, 10, 13, 130);
    display->press(16, 135); // the down arrow
    display->wait(550);      // the pause (400 ms) and one interval (100 ms), with room to spare
    display->release(16, 135);
    pump();
    std::vector<Note> notes = takeNotes();
    ASSERT_GE(notes.size(), 3u);
    // The press, the repeats at 400 and 500 ms (and one more on a slow machine), the end;
    // without the pause there would be six steps.
    EXPECT_LE(notes.size(), 5u);
    EXPECT_EQ(notes.back(), (Note{WM_VSCROLL, SB_ENDSCROLL, 0, from(bar)}));
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        EXPECT_EQ(notes[i], (Note{WM_VSCROLL, SB_LINEDOWN, 0, from(bar)})) << i;
    }
    display->press(16, 26); // the thumb, held past the pause
    display->wait(450);
    display->release(16, 26);
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_VSCROLL, SB_THUMBPOSITION, 0, from(bar)},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0, from(bar)}}));
}

TEST_F(ScrollBarTest, HorizontalReportsHorizontalScrolls) {
    HWND bar = create(WC_SCROLLBARW, nullptr, SBS_HORZ, 10, 10, 100, 13);
    display->click(12, 16);
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_HSCROLL, SB_LINELEFT, 0, from(bar)},
                                              {WM_HSCROLL, SB_ENDSCROLL, 0, from(bar)}}));
}

// The track, both arrow buttons and the thumb: one drawing session for the whole paint.
TEST_F(ScrollBarTest, APaintIsOneDrawingSession) {
    HWND bar = create(WC_SCROLLBARW, nullptr, SBS_HORZ, 10, 10, 110, 13);
    SCROLLINFO set{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 30, 0};
    SetScrollInfo(bar, SB_CTL, &set, TRUE);
    UpdateWindow(bar);
    InvalidateRect(bar, nullptr, TRUE);
    std::uint64_t before = drawingSessionsOpened();
    UpdateWindow(bar);
    EXPECT_EQ(drawingSessionsOpened() - before, 1u);
    const COLORREF glyph = GetSysColor(COLOR_BTNTEXT), face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(pixel(bar, 6, 6), glyph); // the arrows' middles
    EXPECT_EQ(pixel(bar, 103, 6), glyph);
    EXPECT_EQ(pixel(bar, 9, 6), face); // beside the arrows' tips
    EXPECT_EQ(pixel(bar, 100, 6), face);
    EXPECT_EQ(pixel(bar, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)); // a raised button
}

} // namespace

// The up-down arrows: the handheld's default range, ranges given either way round,
// positions set without a report, and a click on an arrow reporting the new position
// and then the end of scrolling, one table row per step.
#include "ControlFixture.h"

namespace {

class UpDownTest : public ControlFixture {
  protected:
    static LPARAM from(HWND h) { return reinterpret_cast<LPARAM>(h); }
};

TEST_F(UpDownTest, DefaultRangeAndNullPointers) {
    HWND arrows = create(UPDOWN_CLASSW, nullptr, 0, 10, 10, 12, 20);
    int low = 7, high = 7;
    SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), 0);
    SendMessageW(arrows, UDM_GETRANGE32, 0, reinterpret_cast<LPARAM>(&high));
    SendMessageW(arrows, UDM_GETRANGE32, 0, 0);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 0);
    // The way the tool sets its range: each end from the other one.
    SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), 0);
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(low), 99);
    SendMessageW(arrows, UDM_GETRANGE32, 0, reinterpret_cast<LPARAM>(&high));
    SendMessageW(arrows, UDM_SETRANGE32, 1, high);
    SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 99);
    // The position 0 was clamped into 100 .. 99 by the first step.
    EXPECT_EQ(SendMessageW(arrows, UDM_SETPOS, 0, 4), 99);
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 4);
    EXPECT_EQ(SendMessageW(arrows, UDM_SETPOS, 0, 500), 4);
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 99);
    EXPECT_TRUE(takeNotes().empty()); // setting reports nothing
    UDACCEL accel{1, 1};
    EXPECT_EQ(SendMessageW(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel)), TRUE);
    EXPECT_EQ(SendMessageW(arrows, UDM_SETACCEL, 1, 0), FALSE);
}

TEST_F(UpDownTest, ClickingTheArrowsReportsPositionThenEnd) {
    HWND arrows = create(UPDOWN_CLASSW, nullptr, 0, 10, 10, 12, 20);
    SendMessageW(arrows, UDM_SETRANGE32, 1, 99);
    SendMessageW(arrows, UDM_SETPOS, 0, 4);
    struct Step {
        int y;         // in the parent: 12 is the up arrow, 26 the down arrow
        WORD position; // reported, then the end of scrolling
    };
    const Step steps[] = {{12, 5}, {12, 6}, {26, 5}, {26, 4}, {26, 3}};
    for (const Step& step : steps) {
        display->click(16, step.y);
        pump();
        EXPECT_EQ(takeNotes(),
                  (std::vector<Note>{{WM_VSCROLL, SB_THUMBPOSITION, step.position, from(arrows)},
                                     {WM_VSCROLL, SB_ENDSCROLL, step.position, from(arrows)}}))
            << "click at " << step.y;
    }
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 3);
}

TEST_F(UpDownTest, UpMovesTowardTheUpperEndEitherWayRound) {
    HWND arrows = create(UPDOWN_CLASSW, nullptr, 0, 10, 10, 12, 20);
    SendMessageW(arrows, UDM_SETRANGE32, 10, 1); // the upper end is the smaller number
    SendMessageW(arrows, UDM_SETPOS, 0, 5);
    display->click(16, 12);
    pump();
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 4);
    SendMessageW(arrows, UDM_SETPOS, 0, 1);
    display->click(16, 12); // already at the upper end: stays, still reports
    pump();
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 1);
    EXPECT_EQ(takeNotes().size(), 4u);
}

TEST_F(UpDownTest, HorizontalReportsHorizontalScrolls) {
    HWND arrows = create(UPDOWN_CLASSW, nullptr, UDS_HORZ, 10, 10, 24, 12);
    SendMessageW(arrows, UDM_SETRANGE32, 0, 9);
    display->click(30, 16); // the right arrow
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_HSCROLL, SB_THUMBPOSITION, 1, from(arrows)},
                                              {WM_HSCROLL, SB_ENDSCROLL, 1, from(arrows)}}));
}

TEST_F(UpDownTest, HoldingRepeatsWithTheAcceleration) {
    HWND arrows = create(UPDOWN_CLASSW, nullptr, 0, 10, 10, 12, 20);
    SendMessageW(arrows, UDM_SETRANGE32, 0, 1000);
    UDACCEL accel[] = {{0, 2}};
    SendMessageW(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(accel));
    display->press(16, 12);
    display->wait(800);
    display->release(16, 12);
    pump();
    std::vector<Note> notes = takeNotes();
    ASSERT_GE(notes.size(), 3u); // the first step, at least one repeat, the end
    EXPECT_EQ(notes.back().low, SB_ENDSCROLL);
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        EXPECT_EQ(notes[i].low, SB_THUMBPOSITION);
        EXPECT_EQ(notes[i].high, 2 * (i + 1));
    }
}

} // namespace

// The list box: its item messages as a table, selection by click with LBN_SELCHANGE
// only under LBS_NOTIFY, and vertical scrolling.
#include "ControlFixture.h"

#include <string>

namespace {

// Drives real list boxes inside the fixture's parent window and checks three views of the same
// state: the answers to item messages, the notes the parent receives, and the scroll position.
// Each test makes its own controls, fills them by message, then acts by message or by a click on
// the display. Notes are compared as whole lists, so an extra or misordered report fails as surely
// as a missing one.
class ListBoxTest : public ControlFixture {};

LPARAM str(const char16_t* s) {
    return reinterpret_cast<LPARAM>(s);
}

TEST_F(ListBoxTest, ItemMessages) {
    HWND list = create(WC_LISTBOXW, nullptr, 0, 10, 10, 100, 80);
    // Order matters: each answer depends on the items and selection left by the rows above. The
    // insert at 9 fails against four items, so the count stays 4; deleting item 0 answers with the
    // 3 left and moves the selection from 2 to 1.
    const MessageRow rows[] = {
        {LB_GETCOUNT, 0, 0, 0},
        {LB_ADDSTRING, 0, str(u"b"), 0},
        {LB_ADDSTRING, 0, str(u"c"), 1},
        {LB_INSERTSTRING, 0, str(u"a"), 0},
        {LB_INSERTSTRING, WPARAM(-1), str(u"d"), 3},
        {LB_INSERTSTRING, 9, str(u"x"), LB_ERR},
        {LB_GETCOUNT, 0, 0, 4},
        {LB_GETTEXTLEN, 2, 0, 1},
        {LB_GETTEXTLEN, 4, 0, LB_ERR},
        {LB_GETCURSEL, 0, 0, LB_ERR},
        {LB_SETCURSEL, 2, 0, 2},
        {LB_SETCURSEL, 7, 0, LB_ERR},
        {LB_GETCURSEL, 0, 0, 2},
        {LB_DELETESTRING, 0, 0, 3}, // the selection follows
        {LB_GETCURSEL, 0, 0, 1},
        {LB_DELETESTRING, 5, 0, LB_ERR},
        {LB_SETCURSEL, WPARAM(-1), 0, LB_ERR},
        {LB_GETCURSEL, 0, 0, LB_ERR},
        {LB_RESETCONTENT, 0, 0, 0},
        {LB_GETCOUNT, 0, 0, 0},
    };
    expectAnswers(list, rows);
    SendMessageW(list, LB_ADDSTRING, 0, str(u"kept"));
    char16_t buffer[8] = {};
    // The answer counts characters without the terminator, which the buffer must also hold: 4 + 1
    // of its 8.
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer), u"kept");
}

TEST_F(ListBoxTest, ClickSelectsAndNotifiesOnlyWithLbsNotify) {
    HWND quiet = create(WC_LISTBOXW, nullptr, 0, 10, 10, 100, 80, 1);
    HWND loud = create(WC_LISTBOXW, nullptr, LBS_NOTIFY, 120, 10, 100, 80, 2);
    for (HWND list : {quiet, loud}) {
        for (const char16_t* item : {u"one", u"two", u"three"}) {
            SendMessageW(list, LB_ADDSTRING, 0, str(item));
        }
    }
    LRESULT height = SendMessageW(loud, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(height, 0);
    // In the parent's coordinates: the list's top edge at 10, one whole item, then half of the
    // next. A height of 16 would give 10 + 16 + 8 = 34.
    int y = 10 + static_cast<int>(height) + static_cast<int>(height) / 2; // the second item
    display->click(20, y);
    display->click(130, y);
    pump();
    EXPECT_EQ(SendMessageW(quiet, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(loud, LB_GETCURSEL, 0, 0), 1);
    LPARAM from = reinterpret_cast<LPARAM>(loud);
    // Nothing from control 1 may appear, not even its focus change, and the focus report precedes
    // the selection.
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_COMMAND, 2, LBN_SETFOCUS, from},
                                              {WM_COMMAND, 2, LBN_SELCHANGE, from}}));
    // A message sent straight to the list takes its own client coordinates, so the top offset of
    // 10 comes off again.
    SendMessageW(loud, WM_LBUTTONDOWN, 0, MAKELPARAM(5, static_cast<WORD>(y - 10)));
    EXPECT_TRUE(takeNotes().empty()); // the same item again: no change, no report
}

TEST_F(ListBoxTest, ScrollsVertically) {
    HWND list = create(WC_LISTBOXW, nullptr, WS_VSCROLL, 10, 10, 100, 60);
    for (int i = 0; i < 40; ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, str(u"item"));
    }
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    LRESULT bottom = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    // The exact top index depends on the item height, so only a lower bound is fixed.
    EXPECT_GT(bottom, 20);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    // The scroll range counts items, not pixels: 40 items end at index 39, and the position equals
    // the top index.
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(info.nPos, bottom);
    SendMessageW(list, LB_SETCURSEL, 0, 0); // a selection out of view scrolls to it
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
}

} // namespace

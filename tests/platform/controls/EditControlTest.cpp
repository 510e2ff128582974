// Edit boxes: the line and selection messages as a table of message sequences, the
// EN_ notifications in their order, keyboard and mouse editing through the headless
// display, the clipboard, vertical scrolling with the standard bar, and long texts.
#include "EditFixture.h"

#include "platform/window/WindowInput.h"

#include <string>

namespace {

// Input sent through display or inputKey is pumped before its effect is checked, because it is
// handled when the message queue runs. SendMessageW calls need no pump, since they return after
// the window procedure has answered.
class EditTest : public EditFixture {
  protected:
    // Presses a key while a modifier is held. The pumps between the steps let the edit handle the
    // key while the modifier still counts as down, and the modifier is released at the end so that
    // later keys arrive plain.
    void withKey(UINT modifier, UINT key) {
        inputKey(parent, modifier, true);
        pump();
        display->key(key);
        pump();
        inputKey(parent, modifier, false);
        pump();
    }
    // WM_COMMAND carries the sending control's handle in lParam, so an expected Note needs the
    // handle in that form.
    static LPARAM from(HWND h) { return reinterpret_cast<LPARAM>(h); }
};

// Passes the pointer itself, so the text must live until the message returns. A literal does, and
// so does c_str() of a temporary built inside the same SendMessageW expression.
LPARAM str(const char16_t* s) {
    return reinterpret_cast<LPARAM>(s);
}

TEST_F(EditTest, LineAndSelectionMessages) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE, 10, 10, 150, 80);
    // The positions that the rows use: "ab" is 0 to 2, "cd" starts at 4, the empty line is at 8,
    // "longer" starts at 10, and the text ends at 16. A CR LF counts as two characters.
    SetWindowTextW(edit, u"ab\r\ncd\r\n\r\nlonger");
    const MessageRow rows[] = {
        {EM_GETLINECOUNT, 0, 0, 4},
        {EM_LINEINDEX, 0, 0, 0},
        {EM_LINEINDEX, 1, 0, 4},
        {EM_LINEINDEX, 3, 0, 10},
        {EM_LINEINDEX, 4, 0, -1},
        {EM_LINEINDEX, WPARAM(-7), 0, -1},
        {EM_LINEINDEX, WPARAM(-1), 0, 0}, // the caret's line: the caret is at 0 after a set
        {EM_LINELENGTH, 0, 0, 2},
        {EM_LINELENGTH, 5, 0, 2},
        {EM_LINELENGTH, 8, 0, 0},
        {EM_LINELENGTH, 12, 0, 6},
        {EM_LINELENGTH, 99, 0, 0},
        {EM_LINEFROMCHAR, 11, 0, 3},
        {EM_SETSEL, 5, 1, 0},
        {EM_GETSEL, 0, 0, MAKELONG(1, 5)},
        {EM_LINEINDEX, WPARAM(-1), 0, 0},
        {EM_SETSEL, 0, -1, 0},
        {EM_GETSEL, 0, 0, MAKELONG(0, 16)},
        {EM_SETSEL, 3, 3, 0},
        {EM_GETSEL, 0, 0, MAKELONG(2, 2)}, // not inside a CR LF
        {EM_SETSEL, WPARAM(-1), 0, 0},
        {EM_GETSEL, 0, 0, MAKELONG(2, 2)},
        {EM_SETSEL, 100, 200, 0},
        {EM_GETSEL, 0, 0, MAKELONG(16, 16)},
        {EM_SETSEL, 0, 2, 0},
        {EM_REPLACESEL, 0, str(u"xyz"), 0},
        {EM_GETLINECOUNT, 0, 0, 4},
        {EM_LINEINDEX, 1, 0, 5},
        {EM_GETSEL, 0, 0, MAKELONG(3, 3)},
        {WM_GETTEXTLENGTH, 0, 0, 17},
    };
    expectAnswers(edit, rows);
}

TEST_F(EditTest, GetLineCopiesUpToTheBufferSizeWithoutTerminator) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE, 10, 10, 150, 80);
    SetWindowTextW(edit, u"first\r\nsecond");
    struct Row {
        WPARAM line;
        WORD size;
        LRESULT copied;
        std::u16string text;
    };
    const Row rows[] = {{0, 100, 5, u"first"}, {1, 100, 6, u"second"},    {1, 3, 3, u"sec"},
                        {2, 100, 0, u""},      {WPARAM(-1), 100, 0, u""}, {0, 0, 0, u""}};
    for (const Row& r : rows) {
        // Rows that state a size of 100 still fit, because the longest line has 6 characters. A
        // longer line in the text above would need a larger array.
        char16_t buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // EM_GETLINE reads the buffer's size from its first character. The copied text then
        // overwrites it, so it has to be set again for the next row.
        buffer[0] = r.size;
        LRESULT n = SendMessageW(edit, EM_GETLINE, r.line, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(n, r.copied);
        EXPECT_EQ(std::u16string(buffer, static_cast<std::size_t>(n)), r.text);
        // With nothing copied, the first character still holds the size and not the filler, so
        // that case is left out. The upper bound keeps the index inside the array.
        if (n > 0 && n < 15) {
            EXPECT_EQ(buffer[n], u'#'); // nothing written after the copied characters
        }
    }
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 0, 0), 0); // a null buffer
}

TEST_F(EditTest, NotificationsInOrder) {
    HWND single = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 100, 20, 5);
    HWND multi = create(WC_EDITW, u"", ES_MULTILINE, 10, 40, 100, 60, 6);
    SetWindowTextW(single, u"host");
    // The single-line edit reports the change before the call returns.
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_COMMAND, 5, EN_CHANGE, from(single)}}));
    // Unlike the single-line edit above, a multi-line edit sends no EN_CHANGE for a text set as a
    // whole, but it does for EM_REPLACESEL.
    SetWindowTextW(multi, u"log");
    EXPECT_TRUE(takeNotes().empty());
    SendMessageW(multi, EM_REPLACESEL, 0, str(u"line\r\n"));
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_COMMAND, 6, EN_CHANGE, from(multi)}}));
    // Moving the focus must report the loss from the old edit before the gain from the new one.
    SetFocus(single);
    SetFocus(multi);
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_COMMAND, 5, EN_SETFOCUS, from(single)},
                                              {WM_COMMAND, 5, EN_KILLFOCUS, from(single)},
                                              {WM_COMMAND, 6, EN_SETFOCUS, from(multi)}}));
}

TEST_F(EditTest, TypingAndKeysEditTheText) {
    HWND edit = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    // The click lies inside the edit and gives it the focus, which is why EN_SETFOCUS has to be
    // the first note, ahead of the changes from typing.
    display->click(20, 20);
    display->type(u"hello");
    // The text goes from "hello" with the caret at 3, to "helo" after Backspace, to "heXlo" after
    // X. Home and Delete leave "eXlo", and End puts the exclamation mark last.
    display->key(VK_LEFT);
    display->key(VK_LEFT);
    display->key(VK_BACK);
    display->type(u"X");
    display->key(VK_HOME);
    display->key(VK_DELETE);
    display->key(VK_END);
    display->key(VK_RETURN); // a single-line edit takes no line end
    display->type(u"!");
    pump();
    EXPECT_EQ(text(edit), u"eXlo!");
    std::vector<Note> notes = takeNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), (Note{WM_COMMAND, 5, EN_SETFOCUS, from(edit)}));
    int changes = 0;
    for (const Note& n : notes) {
        // The comparison adds 1 for a change and 0 otherwise. Caret moves and the refused Enter
        // must add nothing to the count.
        changes += n.high == EN_CHANGE;
    }
    EXPECT_EQ(changes, 9); // five letters, Backspace, X, Delete, !
}

TEST_F(EditTest, ShiftSelectionAndSelectAllReplaceTheSelection) {
    HWND edit = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    display->click(20, 20);
    display->type(u"abcdef");
    pump();
    // Shift is released between the two presses, yet the selection's fixed end stays at 6 while
    // the caret goes to 5 and then 4.
    withKey(VK_SHIFT, VK_LEFT);
    withKey(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{4, 6}));
    // Typing replaces the selected "ef", so the text has five characters and the caret stands at
    // 5, where Shift+Home starts.
    display->type(u"Z");
    pump();
    EXPECT_EQ(text(edit), u"abcdZ");
    withKey(VK_SHIFT, VK_HOME);
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{0, 5}));
    display->key(VK_RIGHT); // collapses to the selection's end
    pump();
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{5, 5}));
    withKey(VK_CONTROL, 'A');
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{0, 5}));
    display->key(VK_BACK);
    pump();
    EXPECT_EQ(text(edit), u"");
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    HWND source = create(WC_EDITW, u"copy me", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    HWND target = create(WC_EDITW, u"", ES_MULTILINE, 10, 40, 150, 60, 6);
    SetFocus(source);
    withKey(VK_CONTROL, 'A');
    withKey(VK_CONTROL, 'C');
    SetFocus(target);
    withKey(VK_CONTROL, 'V');
    // The first paste leaves the caret after the pasted text, so the second one appends to it and
    // does not replace it.
    withKey(VK_CONTROL, 'V');
    EXPECT_EQ(text(target), u"copy mecopy me");
    SetFocus(source);
    // Selects "copy " with its space. Cutting it leaves "me", which also shows that the earlier
    // Ctrl+C took nothing out of the source.
    SendMessageW(source, EM_SETSEL, 0, 5);
    withKey(VK_CONTROL, 'X');
    EXPECT_EQ(text(source), u"me");
    SetFocus(target);
    SendMessageW(target, EM_SETSEL, 0, 0);
    withKey(VK_CONTROL, 'V');
    EXPECT_EQ(text(target), u"copy copy mecopy me");
}

TEST_F(EditTest, PastedLineEndsStopASingleLineEdit) {
    HWND multi = create(WC_EDITW, u"one\r\ntwo", ES_MULTILINE, 10, 40, 150, 60, 6);
    HWND single = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    SendMessageW(multi, EM_SETSEL, 0, -1);
    // WM_COPY and WM_PASTE are sent straight to the edits, so neither needs the focus. The
    // clipboard holds both lines, and the paste keeps what comes before the first line end.
    SendMessageW(multi, WM_COPY, 0, 0);
    SendMessageW(single, WM_PASTE, 0, 0);
    EXPECT_EQ(text(single), u"one");
}

TEST_F(EditTest, ASingleLineEditIsOneLineWhateverItHolds) {
    // The fuzzer's find: a CR and an LF from WM_SETTEXT, joined by EM_REPLACESEL.
    HWND edit = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    SendMessageW(edit, WM_SETTEXT, 0, str(u"\rX\n"));
    // Selects the X between the CR and the LF. Removing it brings the two together with the caret
    // between them at 1, a place that a multi-line edit would not allow but a single-line edit
    // must keep.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    SendMessageW(edit, EM_REPLACESEL, 0, str(u""));
    EXPECT_EQ(text(edit), u"\r\n");
    EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{1, 1}));
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 1, 0), -1);
    // Both characters count towards the length, because in a single-line edit a CR LF is plain
    // content and ends no line.
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, 2, 0), 2);
    char16_t buffer[8] = {8};
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(std::u16string(buffer, 2), u"\r\n");
    display->click(20, 20);
    // End goes to 2, and Left steps over the LF alone to 1, so the y lands between the CR and the
    // LF.
    display->key(VK_END);
    display->key(VK_LEFT);
    display->type(u"y");
    pump();
    EXPECT_EQ(text(edit), u"\ry\n");
}

TEST_F(EditTest, ASingleLineEditScrollsSidewaysToTheCaret) {
    // 60 pixels hold a few characters; the caret's end of the text must stay in view.
    HWND edit = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 60, 20, 5);
    display->click(20, 20);
    std::u16string typed;
    for (int i = 0; i < 40; ++i) {
        typed += static_cast<char16_t>(u'a' + i % 26);
    }
    display->type(typed);
    pump();
    ASSERT_EQ(text(edit), typed);
    // A click near the right edge lands near the end of the text, one near the left
    // edge well past its start: the box shows the tail.
    display->click(66, 20);
    pump();
    // The box spans x from 10 to 70, so 66 is close to its right edge and 13 to its left. Of 40
    // characters, 36 and 20 are loose bounds that leave room for the font's widths.
    EXPECT_GE(selection(edit).first, 36u);
    display->click(13, 20);
    pump();
    EXPECT_GT(selection(edit).first, 20u);
    // Home brings the start back into view.
    display->key(VK_HOME);
    display->click(13, 20);
    pump();
    EXPECT_LE(selection(edit).first, 1u);
}

TEST_F(EditTest, SingleLineWithLineEndsScrollsInItsLine) {
    // A text set by the program may hold line ends; with the caret on a later line far
    // to the right, what is painted must still come from inside the line painted.
    HWND edit = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 60, 20, 5);
    // The second line starts at 4 and the whole text has 2 + 2 + 40 = 44 characters, so the caret
    // set below at 44 is far to the right on a later line.
    std::u16string given = u"ab\r\n" + std::u16string(40, u'w');
    SendMessageW(edit, WM_SETTEXT, 0, str(given.c_str()));
    display->click(20, 20);
    pump();
    SendMessageW(edit, EM_SETSEL, given.size(), given.size());
    display->type(u"z");
    pump();
    EXPECT_EQ(text(edit), given + u"z");
    display->click(13, 20);
    pump();
    // After the z, the text has 45 characters, so 45 is the last position that a click may give.
    EXPECT_LE(selection(edit).first, static_cast<DWORD>(given.size() + 1));
}

TEST_F(EditTest, MouseDragSelects) {
    HWND edit = create(WC_EDITW, u"drag over this text", ES_AUTOHSCROLL, 10, 10, 200, 20, 5);
    display->press(13, 20);
    display->move(40, 20);
    display->move(60, 20);
    display->release(60, 20);
    pump();
    auto [start, end] = selection(edit);
    // The press near the left edge fixes the start at 0. The end depends on the font, so it is
    // checked to be past 5 but short of the whole 19 characters.
    EXPECT_EQ(start, 0u);
    EXPECT_GT(end, 5u);
    EXPECT_LT(end, 19u);
    EXPECT_EQ(GetFocus(), edit);
    // The button's release must end the mouse capture, or later mouse input would still go to this
    // edit.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, EnterInsertsCrLfInAMultiLineEdit) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE, 10, 10, 150, 80, 6);
    display->click(20, 20);
    display->type(u"a");
    display->key(VK_RETURN);
    display->type(u"b");
    // Up returns to the first line and End goes after its a, in front of the CR, so the c joins
    // that line and the line count stays 2.
    display->key(VK_UP);
    display->key(VK_END);
    display->type(u"c");
    pump();
    EXPECT_EQ(text(edit), u"ac\r\nb");
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
}

// Thirty numbered lines, each with its line end.
std::u16string numberedLines(int count) {
    std::u16string s;
    for (int i = 0; i < count; ++i) {
        s += u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\r\n";
    }
    return s;
}

TEST_F(EditTest, VerticalScrollBarFollowsAndScrolls) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE | WS_VSCROLL, 10, 10, 150, 80, 6);
    SetWindowTextW(edit, numberedLines(30).c_str());
    pump();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 30); // 31 lines: the empty one after the last line end counts
    EXPECT_GT(info.nPage, 0u);
    EXPECT_EQ(info.nPos, 0);
    SendMessageW(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    // One wheel notch towards the user scrolls three lines, from 1 to 4.
    SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    GetScrollInfo(edit, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 4);
    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    LRESULT last = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    // At the bottom, the last page is full: with 31 lines, the top line is 31 less the lines on a
    // page, and no blank rows follow the last line.
    EXPECT_EQ(last, 31 - static_cast<LRESULT>(info.nPage));
    SendMessageW(edit, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0),
              last - static_cast<LRESULT>(info.nPage));
    // The caret scrolls into view: after a replacement at the top it stands at the
    // start of line 1, which becomes the top line.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_REPLACESEL, 0, str(u"newest\r\n"));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// The line height is found once per font: a font given later spaces the rows and sizes
// the bar's page by its own height, and the first font's comes back with it.
TEST_F(EditTest, RowsFollowANewFont) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE | WS_VSCROLL, 10, 10, 150, 80, 6);
    SetWindowTextW(edit, numberedLines(30).c_str());
    HFONT fonts[] = {makeFont(u"MS Sans Serif", 13), makeFont(u"MS Sans Serif", 26)};
    std::vector<LONG> steps;
    std::vector<UINT> pages;
    for (HFONT font : {fonts[0], fonts[1], fonts[0]}) {
        // The small font is set again after the large one, so that a line height kept from the
        // font before would show in the third round.
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        pump();
        std::vector<DrawnText> drawn = drawnOnRepaint(edit);
        // The next line reads the first two drawn texts as the top two rows, and the distance
        // between their y positions is the row height.
        ASSERT_GE(drawn.size(), 2u);
        steps.push_back(drawn[1].position.y - drawn[0].position.y);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
        pages.push_back(info.nPage);
    }
    EXPECT_GT(steps[1], steps[0]);
    // Taller rows mean that fewer fit in the same client area, so the bar's page must shrink.
    EXPECT_LT(pages[1], pages[0]);
    EXPECT_EQ(steps[2], steps[0]);
    EXPECT_EQ(pages[2], pages[0]);
    // The edit still uses one of the fonts, so it is destroyed before they are deleted.
    DestroyWindow(edit);
    for (HFONT font : fonts) {
        DeleteObject(font);
    }
}

TEST_F(EditTest, ScrollBarAddedLaterStaysMultiLine) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, 150, 80, 6);
    // Replaces the whole style, as the memo does, dropping ES_MULTILINE from the word.
    SetWindowLongW(edit, GWL_STYLE, WS_VSCROLL | ES_AUTOVSCROLL | WS_CHILD | WS_VISIBLE);
    // A changed style word does not refresh the frame by itself. SWP_FRAMECHANGED has it worked
    // out again with the new scroll bar, and the other flags make the zero position and size be
    // ignored.
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    SendMessageW(edit, EM_REPLACESEL, 0, str(numberedLines(20).c_str()));
    pump();
    // Twenty lines and the empty one after them show that the edit still splits lines, so being
    // multi-line was settled at creation and is not read from the current style. The bar's range
    // counts from 0, so its maximum is 20.
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 21);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 20);
    SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
}

TEST_F(EditTest, LimitStopsTyping) {
    HWND edit = create(WC_EDITW, u"", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    // The limit of 3 refuses the 4 and the 5 and keeps what was typed before them.
    display->type(u"12345");
    pump();
    EXPECT_EQ(text(edit), u"123");
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(EditTest, AMegabyteOfTextKeepsItsLines) {
    HWND edit = create(WC_EDITW, u"", ES_MULTILINE | WS_VSCROLL, 10, 10, 150, 80, 6);
    std::u16string line = u"0123456789012345678901234567890123456789012345678901234567890\r\n";
    std::u16string big;
    while (big.size() < (1u << 20)) {
        big += line;
    }
    SetWindowTextW(edit, big.c_str());
    // The text is made of whole copies of the line, so the division is exact. The 1 added is the
    // empty line after the last line end.
    LRESULT lines = static_cast<LRESULT>(big.size() / line.size()) + 1;
    EXPECT_EQ(GetWindowTextLengthW(edit), static_cast<int>(big.size()));
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), lines);
    for (int i = 0; i < 2000; ++i) { // a log at the top and at the end
        SendMessageW(edit, EM_SETSEL, 0, 0);
        SendMessageW(edit, EM_REPLACESEL, 0, str(u"top\r\n"));
        // The start of -1 drops the selection, and the huge position below is cut to the end of
        // the text, so the caret gets there without the length being known.
        SendMessageW(edit, EM_SETSEL, -1, -1);
        SendMessageW(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        SendMessageW(edit, EM_REPLACESEL, 0, str(u"end\r\n"));
    }
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), lines + 4000);
    // The two insertions in each of the 2000 rounds add 4000 lines. The last index is lines + 4000
    // - 1, an empty line, so one less is the last "end".
    LRESULT lastFull = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(lines + 4000 - 2), 0);
    char16_t buffer[8] = {7};
    SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(lines + 4000 - 2),
                 reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::u16string(buffer, 3), u"end");
    // "end" and its CR LF are 5 characters, so that line must start 5 before the end of the text.
    EXPECT_EQ(lastFull + 5, GetWindowTextLengthW(edit));
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 2000, 0), 2000 * 5);
}

TEST_F(EditTest, OddMessagesGetDefinedAnswers) {
    HWND edit = create(WC_EDITW, u"abc", ES_MULTILINE, 10, 10, 150, 80, 6);
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 0, 0), 0);
    char16_t one[1] = {u'x'};
    // A size of 1 has room for the terminator alone, so no characters are counted as copied, but
    // the buffer must still be ended.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 1, reinterpret_cast<LPARAM>(one)), 0);
    EXPECT_EQ(one[0], u'\0');
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 0));
    SendMessageW(edit, EM_REPLACESEL, 0, 0); // a null text inserts nothing
    SendMessageW(edit, WM_SETTEXT, 0, 0);    // a null text empties
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
    // From here on, the messages carry values out of range or come without the press that would
    // normally go before them. The edit must take them without adding text, which the last check
    // confirms.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-5), 1 << 30);
    SendMessageW(edit, WM_VSCROLL, 99, 0);
    SendMessageW(edit, WM_CHAR, 0x1B, 0); // Escape types nothing
    SendMessageW(edit, WM_LBUTTONUP, 0, 0);
    // The coordinates are signed 16-bit values, so 0xFFFF means -1, a point just outside the
    // client area, and no button is held.
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
}

} // namespace

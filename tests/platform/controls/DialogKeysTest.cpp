// The dialog-style keys in a window of built-in controls: which children Tab stops at,
// which push button Enter presses, the up-down's buddy keys, and the keys that a control
// keeps for itself. Each is checked by the focus and the notifications the parent hears.
#include "ControlFixture.h"

#include "platform/window/WindowInput.h"
#include "platform/window/input/DialogKeys.h"
#include "platform/window/table/WindowSystem.h"

namespace {

class DialogKeysTest : public ControlFixture {
  protected:
    static LPARAM from(HWND h) { return reinterpret_cast<LPARAM>(h); }
    void shiftTab() {
        inputKey(parent, VK_SHIFT, true);
        display->key(VK_TAB);
        pump();
        inputKey(parent, VK_SHIFT, false);
        pump();
    }
    // The ids of the buttons that reported a click.
    std::vector<WORD> clicked() {
        std::vector<WORD> ids;
        for (const Note& n : takeNotes()) {
            if (n.message == WM_COMMAND && n.high == BN_CLICKED) {
                ids.push_back(n.low);
            }
        }
        return ids;
    }
};

TEST_F(DialogKeysTest, TabStopsAreVisibleEnabledStopsAndBoxes) {
    HWND first = create(WC_EDITW, u"", WS_TABSTOP, 5, 5, 60, 20, 1);
    create(WC_STATICW, u"Host", WS_TABSTOP, 70, 5, 40, 20, 2); // a label: passed by
    HWND hidden = create(WC_BUTTONW, u"Hidden", WS_TABSTOP, 5, 30, 40, 20, 3);
    ShowWindow(hidden, SW_HIDE);
    HWND off = create(WC_EDITW, u"", WS_TABSTOP, 50, 30, 40, 20, 4);
    EnableWindow(off, FALSE);
    HWND log = create(WC_EDITW, u"", ES_MULTILINE, 5, 55, 100, 40, 5); // no WS_TABSTOP
    create(PROGRESS_CLASSW, nullptr, WS_TABSTOP, 5, 100, 100, 8, 6);
    create(WC_BUTTONW, u"Plain", 0, 110, 55, 40, 20, 7); // no WS_TABSTOP: passed by
    HWND ping = create(WC_BUTTONW, u"Ping", WS_TABSTOP, 110, 80, 40, 20, 8);

    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, parent, false), first);
    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, parent, true), ping);
    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, first, false), log);
    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, log, false), ping);
    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, ping, false), first);
    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, first, true), ping);
    EXPECT_EQ(dialogkeys::nextTabStop(windowSystem(), parent, hidden, false),
              log); // from a window passed by

    // The keys themselves, from the focus, and the character Tab gives is typed nowhere.
    SetFocus(first);
    display->key(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), log);
    display->key(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), ping);
    shiftTab();
    EXPECT_EQ(GetFocus(), log);
    shiftTab();
    EXPECT_EQ(GetFocus(), first);
    EXPECT_EQ(GetWindowTextLengthW(first), 0);
    EXPECT_EQ(GetWindowTextLengthW(log), 0);
}

TEST_F(DialogKeysTest, TabSelectsSingleLineText) {
    HWND box = create(WC_EDITW, u"four", WS_TABSTOP, 5, 5, 60, 20, 1);
    HWND log = create(WC_EDITW, u"line", WS_TABSTOP | ES_MULTILINE, 5, 30, 100, 40, 2);
    SetFocus(log);
    display->key(VK_TAB);
    pump();
    DWORD start = 9, end = 9;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    SendMessageW(log, EM_SETSEL, 2, 2);
    display->key(VK_TAB);
    pump();
    SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
}

WNDPROC parentProc = nullptr;

LRESULT namesButtonThree(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DM_GETDEFID) {
        return MAKELONG(3, DC_HASDEFID);
    }
    return CallWindowProcW(parentProc, window, message, wParam, lParam);
}

// Enter in a single-line box presses the window's default push button, found in this
// order: DM_GETDEFID, a BS_DEFPUSHBUTTON, the only push button.
TEST_F(DialogKeysTest, EnterPressesTheDefaultPushButton) {
    struct Case {
        const char* name;
        std::vector<DWORD> buttons; // styles of the buttons with ids 2, 3, ...
        bool parentNamesThree;
        std::vector<WORD> pressed;
    };
    const Case cases[] = {
        {"the only push button", {BS_PUSHBUTTON}, false, {2}},
        {"the only push button among check boxes", {BS_AUTOCHECKBOX, BS_PUSHBUTTON}, false, {3}},
        {"two push buttons: none", {BS_PUSHBUTTON, BS_PUSHBUTTON}, false, {}},
        {"the default one of two", {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}, false, {3}},
        {"the one the window names", {BS_DEFPUSHBUTTON, BS_PUSHBUTTON}, true, {3}},
        {"the only push button, disabled: none", {BS_PUSHBUTTON | WS_DISABLED}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.parentNamesThree) {
            parentProc = reinterpret_cast<WNDPROC>(
                SetWindowLongW(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&namesButtonThree)));
        }
        HWND box = create(WC_EDITW, u"", WS_TABSTOP, 5, 5, 60, 20, 1);
        int id = 2;
        for (DWORD style : c.buttons) {
            create(WC_BUTTONW, u"b", style | WS_TABSTOP, 70 + 30 * (id - 2), 5, 25, 20, id);
            ++id;
        }
        SetFocus(box);
        takeNotes();
        display->key(VK_RETURN);
        pump();
        EXPECT_EQ(clicked(), c.pressed);
        EXPECT_EQ(GetFocus(), box);
    }
}

TEST_F(DialogKeysTest, SpaceAndEnterPressEscDoesNot) {
    HWND box = create(WC_EDITW, u"", WS_TABSTOP, 5, 5, 60, 20, 1);
    create(WC_BUTTONW, u"Go", WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 5, 40, 20, 2);
    HWND other = create(WC_BUTTONW, u"Other", WS_TABSTOP, 120, 5, 40, 20, 3);
    SetFocus(other);
    takeNotes();
    display->key(VK_SPACE);
    pump();
    EXPECT_EQ(clicked(), std::vector<WORD>{3});
    display->key(VK_RETURN);
    pump();
    EXPECT_EQ(clicked(), std::vector<WORD>{3});
    SetFocus(box);
    display->key(VK_ESCAPE);
    pump();
    EXPECT_TRUE(clicked().empty());
    EXPECT_EQ(GetFocus(), box);
    // A held Enter presses once.
    inputKey(parent, VK_RETURN, true);
    inputKey(parent, VK_RETURN, true);
    inputKey(parent, VK_RETURN, false);
    pump();
    EXPECT_EQ(clicked(), std::vector<WORD>{2});
}

TEST_F(DialogKeysTest, MultiLineBoxKeepsEnterForItsNewLine) {
    HWND log = create(WC_EDITW, u"", WS_TABSTOP | ES_MULTILINE, 5, 5, 100, 40, 1);
    create(WC_BUTTONW, u"Ping", WS_TABSTOP, 110, 5, 40, 20, 2);
    SetFocus(log);
    takeNotes();
    display->type(u"a");
    display->key(VK_RETURN);
    display->type(u"b");
    pump();
    EXPECT_TRUE(clicked().empty());
    EXPECT_EQ(GetWindowTextLengthW(log), 4); // a CR LF b
}

// The arrows made just after a box step from the box's Up and Down, as clicks on them
// do; a box with no arrows of its own keeps its Up and Down.
TEST_F(DialogKeysTest, UpAndDownInTheBuddyStepItsArrows) {
    HWND count = create(WC_EDITW, u"4", WS_TABSTOP, 5, 5, 20, 20, 1);
    HWND arrows = create(UPDOWN_CLASSW, nullptr, WS_TABSTOP, 25, 5, 12, 20, 2);
    HWND host = create(WC_EDITW, u"host", WS_TABSTOP, 40, 5, 100, 20, 3);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)), count);
    SendMessageW(arrows, UDM_SETRANGE32, 1, 99);
    SendMessageW(arrows, UDM_SETPOS, 0, 4);
    SetFocus(count);
    takeNotes();
    display->key(VK_UP);
    display->key(VK_UP);
    display->key(VK_DOWN);
    pump();
    const LPARAM a = from(arrows);
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_VSCROLL, SB_THUMBPOSITION, 5, a},
                                              {WM_VSCROLL, SB_ENDSCROLL, 5, a},
                                              {WM_VSCROLL, SB_THUMBPOSITION, 6, a},
                                              {WM_VSCROLL, SB_ENDSCROLL, 6, a},
                                              {WM_VSCROLL, SB_THUMBPOSITION, 5, a},
                                              {WM_VSCROLL, SB_ENDSCROLL, 5, a}}));
    EXPECT_EQ(GetFocus(), count);
    SetFocus(host);
    takeNotes();
    display->key(VK_UP);
    pump();
    EXPECT_TRUE(takeNotes().empty());
    // A buddy set later wins, and a buddy that is gone is none.
    EXPECT_EQ(reinterpret_cast<HWND>(
                  SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(host), 0)),
              count);
    display->key(VK_DOWN);
    pump();
    EXPECT_EQ(takeNotes().size(), 2u);
    DestroyWindow(host);
    EXPECT_EQ(SendMessageW(arrows, UDM_GETBUDDY, 0, 0), 0);
}

} // namespace

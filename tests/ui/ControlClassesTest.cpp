// The control classes: each creates its system control with its style and turns the
// notifications the main window reflects to it into its hooks, the real controls
// reporting through the real main window.
#include "UiFixture.h"

#include "platform/controls/CommonControls.h"
#include "platform/gdi/Gdi.h"
#include "ui/ButtonWindow.h"
#include "ui/CheckBoxWindow.h"
#include "ui/EditWindow.h"
#include "ui/FormWindow.h"
#include "ui/GroupBoxWindow.h"
#include "ui/ListBoxWindow.h"
#include "ui/MemoWindow.h"
#include "ui/ProbeWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/RadioButtonWindow.h"
#include "ui/ScrollBarWindow.h"
#include "ui/StaticWindow.h"
#include "ui/UpDownWindow.h"

namespace {

// Records hook calls in order. A test binds count() to one or more hooks and then compares the
// arguments or their number.
struct Calls {
    std::vector<HookArgument> arguments;
    // Whether the window was still waiting to be repainted when the hook ran.
    std::vector<bool> invalidAtCall;
    // Null means that no repaint state is sampled. Set it before the first call, or the indices of
    // the two vectors no longer match.
    HWND watched = nullptr;

    // GetUpdateRect only reports here: it does not validate the window, and FALSE keeps it from
    // erasing the background, so sampling does not disturb the state it measures.
    void count(HookArgument argument) {
        arguments.push_back(argument);
        if (watched != nullptr) {
            invalidAtCall.push_back(GetUpdateRect(watched, nullptr, FALSE) != 0);
        }
    }
};

// The argument is the address of a ProbeMessage. The message is copied during the call, so the log
// does not depend on the pointed-to object afterwards.
struct ProbeLog {
    std::vector<ProbeMessage> seen;
    void take(HookArgument a) { seen.push_back(*reinterpret_cast<const ProbeMessage*>(a)); }
};

// The zeroed buffer makes a failed query come out as the empty text instead of stray characters.
std::u16string classOf(HWND window) {
    char16_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Gives each test a main window as the parent of its controls. Tests reach a hook either by
// sending the main window the message a control would send, or by making the real control send it.
class ControlClassesTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Visible, because a child of a hidden window collects no area to repaint, and the memo
        // test looks for one.
        main = keep<FormWindow>(WString(u"main"), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }
    // The notification as the control would send it to its parent.
    LRESULT notify(ControlWindow& control, WORD code) {
        // The low word is the control's identifier, here 0, and the high word the notification
        // code. The handle in lParam is what tells the main window which control is meant.
        return SendMessageW(main->handle, WM_COMMAND, MAKEWPARAM(0, code),
                            reinterpret_cast<LPARAM>(control.handle));
    }
    // Controls are created hidden, so tests that paint, click or type put them in a known place
    // and show them first.
    void place(ControlWindow& control) {
        control.moveTo(10, 10);
        control.resizeTo(80, 40);
        control.show();
    }
    FormWindow* main = nullptr;
};

// Compares each control with a table row: system class, style bits, text and the links between the
// window and its object.
TEST_F(ControlClassesTest, EachClassMakesItsControl) {
    ButtonWindow& button = *keep<ButtonWindow>(main, WString(u"Go"));
    EditWindow& edit = *keep<EditWindow>(main, WString(u"abc"));
    MemoWindow& memo = *keep<MemoWindow>(main, ES_AUTOVSCROLL);
    ProgressWindow& progress = *keep<ProgressWindow>(main, PBS_SMOOTH);
    UpDownWindow& arrows = *keep<UpDownWindow>(main, UDS_HORZ);
    struct Row {
        ControlWindow* window;
        std::u16string className;
        DWORD styleBits;
        std::u16string text;
    };
    const Row rows[] = {
        {&button, u"BUTTON", BS_PUSHBUTTON, u"Go"},
        {&edit, u"EDIT", ES_AUTOHSCROLL, u"abc"},
        {&memo, u"EDIT", ES_AUTOVSCROLL | ES_MULTILINE, u""},
        {&progress, u"msctls_progress32", PBS_SMOOTH, u""},
        {&arrows, u"msctls_updown32", UDS_HORZ, u""},
    };
    for (const Row& row : rows) {
        // A missing window ends the test, as every later check of the row uses the handle.
        ASSERT_NE(row.window->handle, nullptr)
            << std::string(row.className.begin(), row.className.end());
        EXPECT_EQ(classOf(row.window->handle), row.className);
        DWORD style = row.window->getStyle();
        // Four bits are masked but two expected: the control must be a child with a tab stop, and
        // must be neither visible nor bordered yet.
        EXPECT_EQ(style & (WS_CHILD | WS_TABSTOP | WS_VISIBLE | WS_BORDER), WS_CHILD | WS_TABSTOP);
        // The low word carries the styles particular to the control class, so it must match
        // exactly: an extra bit fails as surely as a missing one.
        EXPECT_EQ(style & 0xFFFF, row.styleBits);
        EXPECT_EQ(text(row.window->getText()), row.text);
        EXPECT_EQ(row.window->parent, main);
        // The window's user data must hold the address of its object, which ties a bare handle
        // back to the class.
        EXPECT_EQ(GetWindowLongW(row.window->handle, GWL_USERDATA),
                  reinterpret_cast<LONG_PTR>(row.window));
    }
    ASSERT_NE(memo.lines, nullptr);
    // The memo's line object must work on the same system control as the memo.
    EXPECT_EQ(memo.lines->control, memo.handle);
}

TEST_F(ControlClassesTest, ClickCallsCommandHookOnce) {
    ButtonWindow& button = *keep<ButtonWindow>(main, WString(u"Go"));
    Calls calls;
    button.commandHook = newHook<&Calls::count>(&calls);
    notify(button, BN_CLICKED);
    EXPECT_EQ(calls.arguments, std::vector<HookArgument>{0});
    // Focus codes travel the same way but must leave the count at one.
    notify(button, BN_SETFOCUS);
    notify(button, BN_KILLFOCUS);
    EXPECT_EQ(calls.arguments.size(), 1u);
}

TEST_F(ControlClassesTest, RealClickReachesCommandHook) {
    ButtonWindow& button = *keep<ButtonWindow>(main, WString(u"Go"));
    place(button);
    Calls calls;
    button.commandHook = newHook<&Calls::count>(&calls);
    // BM_CLICK makes the system button act out a press and release and send BN_CLICKED to its
    // parent by itself, so the whole path from control to main window to hook is covered.
    SendMessageW(button.handle, BM_CLICK, 0, 0);
    EXPECT_EQ(calls.arguments.size(), 1u);
}

// One log serves all three controls. Three click notifications are sent and two calls expected,
// because the group box does not pass its own on.
TEST_F(ControlClassesTest, RadioAndCheckReportClicks) {
    RadioButtonWindow& radio = *keep<RadioButtonWindow>(main, WString(u"r"));
    CheckBoxWindow& check = *keep<CheckBoxWindow>(main, WString(u"c"));
    GroupBoxWindow& group = *keep<GroupBoxWindow>(main, WString(u"g"));
    // BS_TYPEMASK leaves just the button kind, so other style bits do not affect the comparison.
    EXPECT_EQ(radio.getStyle() & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    EXPECT_EQ(check.getStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(group.getStyle() & BS_TYPEMASK, BS_GROUPBOX);
    Calls calls;
    radio.commandHook = newHook<&Calls::count>(&calls);
    check.commandHook = newHook<&Calls::count>(&calls);
    group.commandHook = newHook<&Calls::count>(&calls);
    notify(radio, BN_CLICKED);
    notify(check, BN_CLICKED);
    notify(group, BN_CLICKED);
    EXPECT_EQ(calls.arguments.size(), 2u);
}

TEST_F(ControlClassesTest, EditHookOnlyForEnChange) {
    EditWindow& edit = *keep<EditWindow>(main, WString(u""));
    Calls calls;
    edit.changeHook = newHook<&Calls::count>(&calls);
    notify(edit, EN_SETFOCUS);
    notify(edit, EN_KILLFOCUS);
    EXPECT_TRUE(calls.arguments.empty());
    notify(edit, EN_CHANGE);
    EXPECT_EQ(calls.arguments.size(), 1u);
    // The control's own change report travels the same road.
    edit.setText(WString(u"typed"));
    // One more than after the notification sent by hand: a single text change must call the hook
    // once.
    EXPECT_EQ(calls.arguments.size(), 2u);
    EXPECT_EQ(text(edit.getText()), u"typed");
}

TEST_F(ControlClassesTest, MemoRepaintsBeforeItsHook) {
    MemoWindow& memo = *keep<MemoWindow>(main, 0);
    place(memo);
    // Flushes the painting that placing the memo caused. Without it, an invalid area seen in the
    // hook could be a leftover and would prove nothing.
    UpdateWindow(main->handle);
    ASSERT_EQ(GetUpdateRect(memo.handle, nullptr, FALSE), 0);
    Calls calls;
    // Set before the hook is installed, so that the first call is sampled as well.
    calls.watched = memo.handle;
    memo.changeHook = newHook<&Calls::count>(&calls);
    notify(memo, EN_SETFOCUS);
    EXPECT_TRUE(calls.arguments.empty());
    notify(memo, EN_CHANGE);
    ASSERT_EQ(calls.arguments.size(), 1u);
    EXPECT_TRUE(calls.invalidAtCall[0]);
}

TEST_F(ControlClassesTest, TypingIntoTheMemoReportsAChange) {
    MemoWindow& memo = *keep<MemoWindow>(main, 0);
    place(memo);
    Calls calls;
    memo.changeHook = newHook<&Calls::count>(&calls);
    // Focus is given with the hook already installed, so the final count of one also shows that
    // the focus report was not taken for a change.
    SetFocus(memo.handle);
    SendMessageW(memo.handle, WM_CHAR, 'z', 0);
    EXPECT_EQ(text(memo.getText()), u"z");
    EXPECT_EQ(calls.arguments.size(), 1u);
}

// The hook gets the position from the high word, whatever the scroll code and for both scroll
// messages. 0xFFFF arrives as 65535, not as -1.
TEST_F(ControlClassesTest, UpDownScrollCallsHook) {
    UpDownWindow& arrows = *keep<UpDownWindow>(main, 0);
    Calls calls;
    arrows.changeHook = newHook<&Calls::count>(&calls);
    struct Row {
        UINT msg;
        WORD code;
        WORD position;
    };
    const Row rows[] = {
        {WM_VSCROLL, SB_THUMBPOSITION, 5},
        {WM_VSCROLL, SB_ENDSCROLL, 5},
        {WM_HSCROLL, SB_LINEUP, 9},
        {WM_VSCROLL, 77, 0xFFFF},
    };
    for (const Row& row : rows) {
        SendMessageW(main->handle, row.msg, MAKEWPARAM(row.code, row.position),
                     reinterpret_cast<LPARAM>(arrows.handle));
    }
    EXPECT_EQ(calls.arguments, (std::vector<HookArgument>{5, 5, 9, 0xFFFF}));
}

TEST_F(ControlClassesTest, UpDownReportsItsChanges) {
    UpDownWindow& arrows = *keep<UpDownWindow>(main, 0);
    place(arrows);
    // With the lower bound below the upper one the up arrow counts upwards, so one step from 3
    // gives 4.
    SendMessageW(arrows.handle, UDM_SETRANGE32, 0, 10);
    SendMessageW(arrows.handle, UDM_SETPOS, 0, 3);
    Calls calls;
    arrows.changeHook = newHook<&Calls::count>(&calls);
    // A click on the upper arrow steps up by one.
    RECT bounds{};
    GetClientRect(arrows.handle, &bounds);
    // Half the width across and 2 pixels from the top lies on the upper arrow.
    SendMessageW(arrows.handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bounds.right / 2, 2));
    SendMessageW(arrows.handle, WM_LBUTTONUP, 0, MAKELPARAM(bounds.right / 2, 2));
    ASSERT_FALSE(calls.arguments.empty());
    // Looks at the first report alone, because the click may cause more than one.
    EXPECT_EQ(calls.arguments.front(), 4);
}

// A reflected command must not reach the command hook of a progress bar, while the mouse hook of
// the base class still works.
TEST_F(ControlClassesTest, ProgressAndGroupAreBase) {
    ProgressWindow& progress = *keep<ProgressWindow>(main, 0);
    Calls calls;
    progress.commandHook = newHook<&Calls::count>(&calls);
    progress.mouseDownHook = newHook<&Calls::count>(&calls);
    notify(progress, 0);
    EXPECT_TRUE(calls.arguments.empty());
    SendMessageW(progress.handle, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(calls.arguments.size(), 1u);
}

TEST_F(ControlClassesTest, StaticSwallowsCommands) {
    StaticWindow& label = *keep<StaticWindow>(main, WString(u"label"));
    EXPECT_EQ(text(label.getText()), u"label");
    EXPECT_EQ(classOf(label.handle), u"STATIC");
    EXPECT_EQ(notify(label, 0), 0);

    ProbeWindow& probe = *keep<ProbeWindow>(main);
    EXPECT_EQ(text(probe.getText()), u"none");
    ProbeLog log;
    const std::vector<ProbeMessage>& seen = log.seen;
    probe.messageHook = newHook<&ProbeLog::take>(&log);
    // Message and parameters have different values, so a mix-up of the fields would show.
    SendMessageW(probe.handle, WM_USER + 5, 6, 7);
    ASSERT_FALSE(seen.empty());
    // The last entry is the one just sent; the probe may have logged others before it.
    EXPECT_EQ(seen.back().msg, WM_USER + 5);
    EXPECT_EQ(seen.back().wParam, 6u);
    EXPECT_EQ(seen.back().lParam, 7u);
    // The window outlives this test and hears its own destruction at the reset.
    probe.messageHook = nullptr;
}

TEST_F(ControlClassesTest, ListBoxReportsSelection) {
    ListBoxWindow& list = *keep<ListBoxWindow>(main);
    EXPECT_EQ(classOf(list.handle), u"LISTBOX");
    // Requires these three style bits and leaves the others open.
    EXPECT_EQ(list.getStyle() & 0x00200101u, 0x00200101u);
    Calls calls;
    list.commandHook = newHook<&Calls::count>(&calls);
    notify(list, LBN_SELCHANGE);
    // A double click must not count as a change of selection, so one call remains.
    notify(list, LBN_DBLCLK);
    EXPECT_EQ(calls.arguments.size(), 1u);
    ASSERT_NE(list.lines, nullptr);
    list.lines->addLine(WString(u"one"));
    EXPECT_EQ(list.lines->count(), 1);
}

// The hooks use different scales. From 10: a line gives 11, a page of 32 gives 43, thumb 90 is an
// offset from the minimum and gives 100, the next page would be 132 and stops at 110, the end of
// scrolling reports 110 again, and a line back gives 109.
TEST_F(ControlClassesTest, ScrollBarStepsWithinRange) {
    ScrollBarWindow& bar = *keep<ScrollBarWindow>(main, SBS_HORZ);
    EXPECT_EQ(bar.maximum, 100);
    bar.setRange(10, 110);
    Calls changes;
    Calls ends;
    bar.changeHook = newHook<&Calls::count>(&changes);
    bar.scrollEndHook = newHook<&Calls::count>(&ends);
    auto scroll = [&](WORD code, WORD position) {
        SendMessageW(main->handle, WM_HSCROLL, MAKEWPARAM(code, position),
                     reinterpret_cast<LPARAM>(bar.handle));
    };
    scroll(SB_LINEDOWN, 0);
    scroll(SB_PAGEDOWN, 0);
    scroll(SB_THUMBPOSITION, 90);
    scroll(SB_PAGEDOWN, 0);
    scroll(SB_ENDSCROLL, 0);
    scroll(SB_LINEUP, 0);
    EXPECT_EQ(changes.arguments, (std::vector<HookArgument>{11, 43, 100, 110, 110, 109}));
    // The end hook gets the offset from the minimum: 110 - 10 = 100.
    EXPECT_EQ(ends.arguments, (std::vector<HookArgument>{100}));
    // The system control stores the offset as well: 109 - 10 = 99.
    EXPECT_EQ(GetScrollPos(bar.handle, SB_CTL), 99);
}

TEST_F(ControlClassesTest, TheMemoSelectionOperations) {
    MemoWindow& memo = *keep<MemoWindow>(main, 0);
    memo.lines->addLine(WString(u"abcdef"));
    // Selection bounds count from 0 and the end is exclusive, so 1 to 4 covers "bcd".
    SendMessageW(memo.handle, EM_SETSEL, 1, 4);
    EXPECT_EQ(memo.selectionLength(), 3);
    EXPECT_EQ(text(memo.selectedText()), u"bcd");
    // Keeps the start of the selection and sets its length: two characters from index 1 are "bc".
    memo.selectCharacters(2);
    EXPECT_EQ(text(memo.selectedText()), u"bc");
    memo.replaceSelection(WString(u"XY"));
    EXPECT_EQ(text(memo.lines->getLine(0)), u"aXYdef");
}

TEST_F(ControlClassesTest, EditBrushIsRedAndTheBaseGivesNone) {
    EditWindow& edit = *keep<EditWindow>(main, WString(u""));
    HBRUSH brush = nullptr;
    // True means that a brush was supplied and stored in the argument.
    EXPECT_TRUE(edit.queryBrush(brush));
    LOGBRUSH made{};
    ASSERT_NE(GetObjectW(brush, sizeof(made), &made), 0);
    // A COLORREF has red in its lowest byte, so 0x000000FF is pure red.
    EXPECT_EQ(made.lbColor, 0x000000FFu);
    HBRUSH none = nullptr;
    // The form answers false and must leave the variable as it was, here null.
    EXPECT_FALSE(main->queryBrush(none));
    EXPECT_EQ(none, nullptr);
}

} // namespace

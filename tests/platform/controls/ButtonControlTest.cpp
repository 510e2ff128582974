// Buttons by what reaches the parent: a click inside reports BN_CLICKED with the
// button's id and handle, a release outside reports nothing, Space clicks, check boxes
// and radio buttons keep their check, and the face is painted with the parent's brush.
#include "ControlFixture.h"

namespace {

class ButtonTest : public ControlFixture {};

LPARAM from(HWND h) {
    return reinterpret_cast<LPARAM>(h);
}

TEST_F(ButtonTest, ClickInsideReportsOnceAndGivesFocus) {
    HWND button = create(WC_BUTTONW, u"Ping", BS_PUSHBUTTON, 10, 10, 60, 24, 7);
    display->click(30, 20);
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_COMMAND, 7, BN_CLICKED, from(button)}}));
    EXPECT_EQ(GetFocus(), button);
    display->click(30, 20);
    display->click(30, 20);
    pump();
    EXPECT_EQ(takeNotes().size(), 2u); // each click reports once
}

TEST_F(ButtonTest, PressShowsPushedAndReleaseOutsideSendsNothing) {
    HWND button = create(WC_BUTTONW, u"Ping", BS_PUSHBUTTON, 10, 10, 60, 24, 7);
    display->press(30, 20);
    pump();
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    display->move(150, 150);
    pump();
    EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED); // moved off: not held
    display->release(150, 150);
    pump();
    EXPECT_TRUE(takeNotes().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // Coming back inside before the release still clicks.
    display->press(30, 20);
    display->move(150, 150);
    display->move(31, 21);
    display->release(31, 21);
    pump();
    EXPECT_EQ(takeNotes().size(), 1u);
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
    HWND button = create(WC_BUTTONW, u"Ping", BS_PUSHBUTTON, 10, 10, 60, 24, 3);
    SetFocus(button);
    display->key(VK_SPACE);
    pump();
    EXPECT_EQ(takeNotes(), (std::vector<Note>{{WM_COMMAND, 3, BN_CLICKED, from(button)}}));
}

TEST_F(ButtonTest, CheckTogglesRadiosExcludeEachOther) {
    HWND check = create(WC_BUTTONW, u"Log", BS_AUTOCHECKBOX, 10, 10, 80, 20, 1);
    HWND radioA = create(WC_BUTTONW, u"A", BS_AUTORADIOBUTTON, 10, 40, 80, 20, 2);
    HWND radioB = create(WC_BUTTONW, u"B", BS_AUTORADIOBUTTON, 10, 70, 80, 20, 3);
    struct Step {
        int x, y;
        WPARAM check, a, b;
    };
    const Step steps[] = {{20, 20, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
                          {20, 50, BST_CHECKED, BST_CHECKED, BST_UNCHECKED},
                          {20, 80, BST_CHECKED, BST_UNCHECKED, BST_CHECKED},
                          {20, 20, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED}};
    for (const Step& step : steps) {
        display->click(step.x, step.y);
        pump();
        EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(step.check));
        EXPECT_EQ(SendMessageW(radioA, BM_GETCHECK, 0, 0), static_cast<LRESULT>(step.a));
        EXPECT_EQ(SendMessageW(radioB, BM_GETCHECK, 0, 0), static_cast<LRESULT>(step.b));
    }
    EXPECT_EQ(takeNotes().size(), 4u);
}

TEST_F(ButtonTest, GroupBoxTakesNoClicks) {
    create(WC_BUTTONW, u"Options", BS_GROUPBOX, 10, 10, 120, 80, 4);
    display->click(60, 50);
    pump();
    EXPECT_TRUE(takeNotes().empty());
}

TEST_F(ButtonTest, FaceIsPaintedWithTheParentsBrush) {
    HWND button = create(WC_BUTTONW, u"", BS_PUSHBUTTON, 10, 10, 60, 24, 7);
    pump();
    EXPECT_EQ(pixel(button, 30, 12), GetSysColor(COLOR_BTNFACE)); // no brush: the face
    ASSERT_FALSE(colorRequests.empty());
    EXPECT_EQ(colorRequests.back(), (Note{WM_CTLCOLORBTN, 1, 0, from(button)}));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    colorReply = red;
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    EXPECT_EQ(pixel(button, 30, 12), RGB(255, 0, 0));
    colorReply = nullptr;
    DeleteObject(red);
}

TEST_F(ButtonTest, OddMessagesAreHarmless) {
    HWND button = create(WC_BUTTONW, nullptr, BS_PUSHBUTTON, 10, 10, 60, 24, 7);
    SendMessageW(button, WM_LBUTTONUP, 0, 0);    // a release with no press
    SendMessageW(button, WM_KEYUP, VK_SPACE, 0); // a Space release with no press
    SendMessageW(button, BM_SETCHECK, 77, 0);    // an unknown check state means unchecked
    SendMessageW(button, WM_SETTEXT, 0, 0);      // a null text
    SendMessageW(button, WM_CAPTURECHANGED, 0, 0);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_TRUE(takeNotes().empty());
}

} // namespace

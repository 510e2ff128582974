// The soft-keyboard and full-screen elements: the shell calls they make, with which
// window and which flags, read back from the shell's record.
#include "UiFixture.h"

#include "platform/shell/Shell.h"
#include "ui/FullScreenElement.h"
#include "ui/SoftKeyboardElement.h"

namespace {

// Calls the elements' static handlers directly, with the element, a value and a number, and reads
// the resulting window and flags from shellState(). The call counts are compared with exact
// totals, so each test relies on a record that starts from zero.
class ShellElementsTest : public UiTest {};

TEST_F(ShellElementsTest, ShowAlwaysRaisesPanel) {
    SoftKeyboardElement keyboard;
    DataValue none;
    SoftKeyboardElement::show(&keyboard, &none, 0);
    EXPECT_EQ(shellState().sipPreferenceCalls, 1);
    EXPECT_EQ(shellState().lastSipWindow, nullptr) << "no form yet";
    EXPECT_EQ(shellState().lastSipState, SIP_UP);

    makeForm();
    DataValue number = makeInteger(0);
    // Neither the value 0 nor the number 7 lowers the panel.
    SoftKeyboardElement::show(&keyboard, &number, 7);
    EXPECT_EQ(shellState().sipPreferenceCalls, 2);
    EXPECT_EQ(shellState().lastSipWindow, mainWindow);
    EXPECT_TRUE(shellState().sipUp);
    // The value handed in is only passed by: it keeps its kind, unlike the integer that apply
    // takes as a window below.
    EXPECT_EQ(number.kind, ValueKind::Integer);
}

TEST_F(ShellElementsTest, ApplyShowsButtonUnlessZero) {
    makeForm();
    FullScreenElement fullScreen;
    // With a window source linked, the value no longer names the window and only chooses the
    // flags.
    fullScreen.windowSource = newLink(form.get(), &FormElement::handle, 0);
    struct Row {
        DataValue value;
        DWORD flags;
    };
    std::vector<Row> rows;
    rows.push_back({DataValue(), SHFS_SHOWSIPBUTTON});
    rows.push_back({makeInteger(0), SHFS_HIDESIPBUTTON});
    rows.push_back({makeInteger(5), SHFS_SHOWSIPBUTTON});
    // A string "0" is not the integer 0, so the button stays shown.
    rows.push_back({makeString(u"0"), SHFS_SHOWSIPBUTTON});
    deliver();
    for (Row& row : rows) {
        FullScreenElement::apply(&fullScreen, &row.value, 1);
        EXPECT_EQ(shellState().lastFullScreenWindow, form->window->handle);
        EXPECT_EQ(shellState().lastFullScreenFlags, row.flags)
            << narrow(text(row.value.asString()));
        EXPECT_EQ(shellState().window(form->window->handle).sipButtonShown,
                  row.flags == SHFS_SHOWSIPBUTTON);
    }
    EXPECT_EQ(shellState().fullScreenCalls, 4);
}

TEST_F(ShellElementsTest, UnsourcedIntIsTheWindow) {
    FullScreenElement fullScreen;
    DataValue value = makeInteger(5);
    FullScreenElement::apply(&fullScreen, &value, 0);
    EXPECT_EQ(shellState().lastFullScreenWindow, reinterpret_cast<HWND>(std::intptr_t{5}));
    EXPECT_EQ(shellState().lastFullScreenFlags, SHFS_SHOWSIPBUTTON);
    // The integer was used up as the window handle. The flags are then chosen as for an empty
    // value, which shows the button.
    EXPECT_EQ(value.kind, ValueKind::None);

    DataValue none;
    // With neither a source nor an integer the call is still made, with a null window.
    FullScreenElement::apply(&fullScreen, &none, 0);
    EXPECT_EQ(shellState().lastFullScreenWindow, nullptr);
    EXPECT_EQ(shellState().lastFullScreenFlags, SHFS_SHOWSIPBUTTON);
}

} // namespace

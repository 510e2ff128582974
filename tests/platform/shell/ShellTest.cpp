// The shell calls record what they were asked: the input panel's state and, per
// window, the input-panel button, task bar and start icon.
#include "platform/shell/Shell.h"
#include "platform/shell/ShellState.h"

#include <gtest/gtest.h>

namespace {

// Turns a number into a handle with no window behind it; the tests only pass it on, compare it and
// look up state by it.
HWND fakeWindow(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

class ShellTest : public ::testing::Test {
  protected:
    // The recorded state outlives a single test, so without this reset the call counts and window
    // items would carry over.
    void SetUp() override { resetShellState(); }
};

TEST_F(ShellTest, SipPreferenceRaisesAndLowersThePanel) {
    struct Step {
        SIPSTATE state;
        bool up;
    };
    // The order matters, as each step starts from the panel the one before left: SIP_UNCHANGED
    // expects true only because SIP_UP precedes it. The unknown state 77 must leave the lowered
    // panel down.
    const Step steps[] = {{SIP_UP, true},          {SIP_UNCHANGED, true},  {SIP_DOWN, false},
                          {SIP_INPUTDIALOG, true}, {SIP_FORCEDOWN, false}, {SIPSTATE(77), false}};
    int calls = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(SHSipPreference(fakeWindow(5), step.state), TRUE);
        ShellState s = shellState();
        EXPECT_EQ(s.sipUp, step.up) << "state " << step.state;
        EXPECT_EQ(s.sipPreferenceCalls, ++calls);
        EXPECT_EQ(s.lastSipState, step.state);
        EXPECT_EQ(s.lastSipWindow, fakeWindow(5));
    }
}

TEST_F(ShellTest, FullScreenKeepsTheItemsOfEachWindow) {
    HWND a = fakeWindow(1), b = fakeWindow(2);
    // A window that no call has named yet reports its button as shown.
    EXPECT_TRUE(shellState().window(a).sipButtonShown);
    EXPECT_EQ(SHFullScreen(a, SHFS_HIDESIPBUTTON), TRUE);
    EXPECT_EQ(SHFullScreen(b, SHFS_SHOWSIPBUTTON | SHFS_HIDETASKBAR | SHFS_HIDESTARTICON), TRUE);
    ShellState s = shellState();
    EXPECT_EQ(s.fullScreenCalls, 2);
    EXPECT_FALSE(s.window(a).sipButtonShown);
    // The call for a named only the button, so its task bar keeps the default.
    EXPECT_TRUE(s.window(a).taskBarShown);
    EXPECT_TRUE(s.window(b).sipButtonShown);
    EXPECT_FALSE(s.window(b).taskBarShown);
    EXPECT_FALSE(s.window(b).startIconShown);
    EXPECT_EQ(s.lastFullScreenWindow, b);

    SHFullScreen(a, SHFS_SHOWSIPBUTTON | SHFS_HIDESIPBUTTON); // contradictory: unchanged
    EXPECT_FALSE(shellState().window(a).sipButtonShown);
    SHFullScreen(a, SHFS_SHOWSIPBUTTON);
    EXPECT_TRUE(shellState().window(a).sipButtonShown);
    EXPECT_EQ(shellState().lastFullScreenFlags, SHFS_SHOWSIPBUTTON);
}

// A null handle gets an entry of its own, looked up like that of any other window.
TEST_F(ShellTest, NullWindowIsRecordedLikeAnyOther) {
    SHSipPreference(nullptr, SIP_UP);
    SHFullScreen(nullptr, SHFS_HIDESIPBUTTON);
    ShellState s = shellState();
    EXPECT_EQ(s.lastSipWindow, nullptr);
    EXPECT_FALSE(s.window(nullptr).sipButtonShown);
}

} // namespace

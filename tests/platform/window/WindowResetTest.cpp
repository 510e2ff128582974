// What a window-manager reset and class unregistration must give back, found by running
// the edit control under a fuzzer that resets the window manager for every input: the
// class atoms, and each window's chance to free what it keeps (WM_NCDESTROY).
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

namespace {

int ncDestroyed = 0;

LRESULT countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        ++ncDestroyed;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

WNDCLASSW countingClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = countingProc;
    wc.lpszClassName = u"ResetProbe";
    return wc;
}

class WindowResetTest : public ::testing::Test {
  protected:
    void SetUp() override { resetWindowServices(); }
    void TearDown() override { resetWindowServices(); }
};

// A test binary, or a fuzzer, resets far more often than there are atoms (0xC000 to
// 0xFFFF). Registration must keep working after every reset.
TEST_F(WindowResetTest, RegistrationWorksAfterManyResets) {
    const WNDCLASSW wc = countingClass();
    for (int round = 0; round < 20000; ++round) {
        resetWindowServices();
        ASSERT_NE(RegisterClassW(&wc), 0) << "after " << round << " resets";
    }
}

// A program that registers and unregisters a class again and again must not run out
// of atoms either: an unregistered class's atom is free again.
TEST_F(WindowResetTest, RegistersAfterManyDrops) {
    const WNDCLASSW wc = countingClass();
    for (int round = 0; round < 20000; ++round) {
        ASSERT_NE(RegisterClassW(&wc), 0) << "after " << round << " unregistrations";
        ASSERT_TRUE(UnregisterClassW(wc.lpszClassName, nullptr));
    }
}

// Controls free their per-window state at WM_NCDESTROY; a reset that forgets windows
// without it leaks that state for every window still alive.
TEST_F(WindowResetTest, ResetSendsNcDestroyToLiveWindows) {
    const WNDCLASSW wc = countingClass();
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND top = CreateWindowExW(0, wc.lpszClassName, u"top", WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(CreateWindowExW(0, wc.lpszClassName, u"child", WS_CHILD, 0, 0, 10, 10, top, nullptr,
                              nullptr, nullptr),
              nullptr);
    ncDestroyed = 0;
    resetWindowServices();
    EXPECT_EQ(ncDestroyed, 2);
}

} // namespace

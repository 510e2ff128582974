// A reset of the window manager (what every test's set-up does) destroys the windows
// still open as DestroyWindow would: each control hears WM_DESTROY and WM_NCDESTROY,
// children's WM_NCDESTROY before their parent's, and frees its record. Under the leak
// checker a record that was never freed fails the run.
#include "ControlFixture.h"

#include "platform/window/DisplayBackend.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Heard {
    HWND window;
    UINT message;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard> heard;
std::map<HWND, WNDPROC> classProcedures;

// Sits in front of a window's own procedure and notes the destruction messages.
LRESULT listening(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        heard.push_back({window, message});
    }
    return CallWindowProcW(classProcedures.at(window), window, message, wParam, lParam);
}

void listenTo(HWND window) {
    classProcedures[window] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&listening)));
}

std::ptrdiff_t indexOf(HWND window, UINT message) {
    auto at = std::find(heard.begin(), heard.end(), Heard{window, message});
    return at == heard.end() ? -1 : at - heard.begin();
}

class ControlResetTest : public ControlFixture {
  protected:
    void TearDown() override {
        ControlFixture::TearDown();
        heard.clear();
        classProcedures.clear();
    }
};

TEST_F(ControlResetTest, ResetDestroysChildrenFirst) {
    HWND held = create(UPDOWN_CLASSW, nullptr, 0, 0, 0, 12, 20, 1);
    const std::vector<HWND> controls = {
        create(WC_BUTTONW, u"Ping", BS_PUSHBUTTON, 0, 0, 40, 20, 2),
        create(WC_STATICW, u"label", 0, 0, 20, 40, 16, 3),
        create(WC_EDITW, u"127.0.0.1", ES_MULTILINE | WS_VSCROLL, 0, 40, 80, 40, 4),
        create(WC_LISTBOXW, nullptr, 0, 0, 80, 60, 40, 5),
        create(WC_SCROLLBARW, nullptr, SBS_VERT, 80, 0, 13, 60, 6),
        create(PROGRESS_CLASSW, nullptr, 0, 100, 0, 60, 10, 7),
        held,
    };
    SendMessageW(controls[3], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item"));
    // An arrow held down: the up-down's repeat timer runs when the reset comes.
    SendMessageW(held, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 2));
    listenTo(parent);
    for (HWND control : controls) {
        listenTo(control);
    }

    resetWindowServices();

    ASSERT_EQ(heard.size(), 2 * (controls.size() + 1));
    EXPECT_EQ(heard.front(), (Heard{parent, WM_DESTROY}));
    EXPECT_EQ(heard.back(), (Heard{parent, WM_NCDESTROY}));
    for (HWND control : controls) {
        std::ptrdiff_t destroy = indexOf(control, WM_DESTROY);
        std::ptrdiff_t ncDestroy = indexOf(control, WM_NCDESTROY);
        EXPECT_GT(destroy, 0) << control;
        EXPECT_GT(ncDestroy, destroy) << control;
        EXPECT_FALSE(IsWindow(control)) << control;
    }
    EXPECT_FALSE(IsWindow(parent));
}

} // namespace

// The keyboard cues: a top-level window starts with its focus marks hidden, a change
// asked of any window inside it goes up to the top and is told to every window inside,
// and the log's and the arrows' marks show only once a navigation key was used, so a
// mouse click leaves them looking as they did. Pictures come from the headless display.
#include "ControlFixture.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct Told {
    HWND window;
    WPARAM wParam;
    bool operator==(const Told&) const = default;
};
std::vector<Told> told;
HWND refuser = nullptr; // keeps WM_CHANGEUISTATE from its parent

LRESULT recordingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_UPDATEUISTATE) {
        told.push_back({window, wParam});
    }
    if (message == WM_CHANGEUISTATE && window == refuser) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class FocusCuesTest : public ControlFixture {
  protected:
    void SetUp() override {
        ControlFixture::SetUp();
        told.clear();
        refuser = nullptr;
    }
    static WORD state(HWND window) {
        return static_cast<WORD>(SendMessageW(window, WM_QUERYUISTATE, 0, 0));
    }
    // The display's picture of a rectangle of the parent's client area, row by row.
    std::vector<std::uint32_t> picture(const RECT& r) {
        pump();
        cairo_surface_t* shown = display->shownImage(parent);
        std::vector<std::uint32_t> pixels;
        if (shown == nullptr) {
            return pixels;
        }
        cairo_surface_flush(shown);
        const unsigned char* data = cairo_image_surface_get_data(shown);
        const int stride = cairo_image_surface_get_stride(shown);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, data + y * stride + x * 4, 4);
                pixels.push_back(p);
            }
        }
        return pixels;
    }
};

// The columns of a rectangle width pixels wide in which two pictures of it differ.
std::set<int> changedColumns(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b, int width) {
    std::set<int> columns;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            columns.insert(static_cast<int>(i % static_cast<std::size_t>(width)));
        }
    }
    return columns;
}

const WPARAM showFocus = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
const WPARAM hideFocus = MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS);

TEST_F(FocusCuesTest, AChangeGoesUpToTheTopThenToEveryWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingWindow;
    wc.lpszClassName = u"CueRecorder";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, u"CueRecorder", u"top", WS_POPUP, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"CueRecorder", nullptr, WS_CHILD, 0, 0, 50, 50, top, nullptr,
                                 nullptr, nullptr);
    HWND grandchild = CreateWindowExW(0, u"CueRecorder", nullptr, WS_CHILD, 0, 0, 20, 20, child,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(grandchild, nullptr);
    const WORD hidden = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    EXPECT_EQ(state(top), hidden);
    EXPECT_EQ(state(grandchild), hidden);

    SendMessageW(grandchild, WM_CHANGEUISTATE, showFocus, 0);
    EXPECT_EQ(told,
              (std::vector<Told>{{top, showFocus}, {child, showFocus}, {grandchild, showFocus}}));
    EXPECT_EQ(state(child), UISF_HIDEACCEL);
    EXPECT_EQ(state(parent), hidden); // another top-level window keeps its own
    told.clear();
    SendMessageW(child, WM_CHANGEUISTATE, showFocus, 0);
    EXPECT_TRUE(told.empty()); // no change, nobody told

    // A window that keeps the message to itself stops it on its way up.
    refuser = child;
    SendMessageW(grandchild, WM_CHANGEUISTATE, hideFocus, 0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(state(top), UISF_HIDEACCEL);
    refuser = nullptr;
    SendMessageW(grandchild, WM_CHANGEUISTATE, hideFocus, 0);
    EXPECT_EQ(told.size(), 3u);
    EXPECT_EQ(state(grandchild), hidden);
    DestroyWindow(top);
}

// For the log and for the arrows: a click gives the focus and changes no pixel; the cues
// shown (by the message itself, then by a Tab or Shift+Tab) mark it.
TEST_F(FocusCuesTest, AClickMarksNothingTheMarksShowWithCues) {
    const RECT logRect{5, 5, 125, 65}, arrowsRect{25, 80, 37, 100};
    const RECT faces{27, 82, 35, 98}; // inside the arrows' raised edges: the triangles
    HWND log = create(WC_EDITW, u"a line", ES_MULTILINE | WS_VSCROLL | WS_BORDER, 5, 5, 120, 60, 1);
    HWND count = create(WC_EDITW, u"4", WS_TABSTOP | WS_BORDER, 5, 80, 20, 20, 2);
    HWND arrows = create(UPDOWN_CLASSW, nullptr, WS_TABSTOP, 25, 80, 12, 20, 3);
    struct Row {
        const char* name;
        HWND control;
        RECT rect;
        POINT click;
        bool shiftTab; // from the count box, the way back to it
        bool hasCaret; // the box shows its caret with the focus, as it always did
    };
    const Row rows[] = {{"log", log, logRect, {60, 40}, true, true},
                        {"upper arrow", arrows, arrowsRect, {30, 84}, false, false},
                        {"lower arrow", arrows, arrowsRect, {30, 95}, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SendMessageW(parent, WM_CHANGEUISTATE, hideFocus, 0);
        SetFocus(count);
        const std::vector<std::uint32_t> unfocused = picture(row.rect);
        const std::vector<std::uint32_t> plainFaces = picture(faces);
        ASSERT_FALSE(unfocused.empty());
        const int width = row.rect.right - row.rect.left;
        const std::size_t unmarked = row.hasCaret ? 1 : 0; // the caret's column at most
        auto marks = [&] { return changedColumns(unfocused, picture(row.rect), width).size(); };

        display->click(row.click.x, row.click.y);
        EXPECT_LE(marks(), unmarked);
        EXPECT_EQ(GetFocus(), row.control);

        SendMessageW(count, WM_CHANGEUISTATE, showFocus, 0);
        EXPECT_GT(marks(), 1u) << "no mark once the cues show";
        SendMessageW(count, WM_CHANGEUISTATE, hideFocus, 0);
        EXPECT_LE(marks(), unmarked);

        SetFocus(count);
        if (row.shiftTab) {
            display->keyDown(VK_SHIFT);
            display->key(VK_TAB);
            display->keyUp(VK_SHIFT);
        } else {
            display->key(VK_TAB);
        }
        EXPECT_GT(marks(), 1u) << "no mark after the key";
        if (row.control == arrows) {
            EXPECT_EQ(picture(faces), plainFaces) << "the mark crowds the triangles";
        }
        EXPECT_EQ(GetFocus(), row.control);
        EXPECT_EQ(state(row.control) & UISF_HIDEFOCUS, 0);
    }
}

} // namespace

// The Wayland display against a private sway: a window is mapped with its app id and
// title at the output's scale and shows what was drawn; input that comes while the
// program waits outside its loop stays queued for the loop, while a close request is
// passed on at once and cancels the wait.
#include "platform/core/BlockingWait.h"
#include "platform/display/wayland/WaylandDisplay.h"
#include "platform/gdi/Gdi.h"
#include "tests/platform/display/SwayServer.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/Within.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <thread>

namespace {

// Runs the loop for about ms: the window manager presents, and the display dispatches.
void runFor(int ms) {
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(ms), nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == timer) {
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
}

// The colour (0xRRGGBB) of a PNG picture at a fraction of its width and height.
unsigned colourAt(const std::string& path, double across, double down) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    unsigned colour = 0xFFFFFFFF;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        const int x = static_cast<int>(cairo_image_surface_get_width(image) * across);
        const int y = static_cast<int>(cairo_image_surface_get_height(image) * down);
        const auto* row = cairo_image_surface_get_data(image) +
                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image);
        colour = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(image);
    return colour;
}

unsigned middleOf(const std::string& path) {
    return colourAt(path, 0.5, 0.5);
}

// Top-level windows paint themselves red, their children blue.
bool paintRed(HWND window, UINT message, LRESULT& result) {
    if (message != WM_PAINT) {
        return false;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const bool child = GetParent(window) != nullptr;
    HBRUSH brush = CreateSolidBrush(child ? RGB(0, 0, 255) : RGB(255, 0, 0));
    RECT all{0, 0, 200, 120};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    result = 0;
    return true;
}

class WaylandOnSway : public WindowTest {
  protected:
    // Starts sway at the scale, installs the display on it and maps a 200 x 120 window
    // painted red; false (with the reason) when any of it fails.
    ::testing::AssertionResult start(int scale, bool captioned = false) {
        sway = std::make_unique<SwayServer>(scale);
        if (!sway->running()) {
            return ::testing::AssertionFailure() << sway->failure();
        }
        std::string error;
        const std::string socket = sway->runtimeFolder() + "/" + sway->socketName();
        auto backend = WaylandDisplay::open(socket.c_str(), 2000, error);
        if (backend == nullptr) {
            return ::testing::AssertionFailure() << error;
        }
        setDisplayBackend(std::move(backend));
        handler = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
            return paintRed(window, message, result);
        };
        top = captioned ? CreateWindowExW(0, u"RecordingWindow", u"top",
                                          WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 120,
                                          nullptr, nullptr, nullptr, nullptr)
                        : makeTop(200, 120);
        SetWindowTextW(top, u"Tolvan \u00e9");
        if (!within(5000, [&] {
                runFor(20);
                return sway->contentBox("tolvan", box);
            })) {
            return ::testing::AssertionFailure() << "no window in " << sway->tree();
        }
        runFor(100);
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<SwayServer> sway;
    HWND top = nullptr;
    LayoutBox box;
};

class WaylandAtScale : public WaylandOnSway,
                              public ::testing::WithParamInterface<int> {};

TEST_P(WaylandAtScale, MappedAtItsSizeShowingItsImage) {
    const int scale = GetParam();
    ASSERT_TRUE(start(scale));
    EXPECT_EQ(interfaceScale(), scale);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 120);
    EXPECT_NE(sway->tree().find("\"name\": \"Tolvan \u00e9\""), std::string::npos) << sway->tree();
    const std::string picture = sway->runtimeFolder() + "/window.png";
    ASSERT_TRUE(sway->picture(box.x, box.y, box.width, box.height, picture));
    EXPECT_EQ(middleOf(picture), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandAtScale, ::testing::Values(1, 2));

TEST_F(WaylandOnSway, TolvanScaleWinsOverOutputs) {
    setenv("TOLVAN_SCALE", "3", 1);
    const bool started = start(1);
    unsetenv("TOLVAN_SCALE");
    ASSERT_TRUE(started);
    EXPECT_EQ(interfaceScale(), 3);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 120);
    const std::string picture = sway->runtimeFolder() + "/window.png";
    ASSERT_TRUE(sway->picture(box.x, box.y, box.width, box.height, picture));
    EXPECT_EQ(middleOf(picture), 0xFF0000u);
}

// A captioned window with a child, as the program's own: both are drawn again.
TEST_F(WaylandOnSway, LaterOutputScaleIsTakenUp) {
    ASSERT_TRUE(start(1, true));
    ASSERT_NE(makeChild(top, 0, 0, 100, 60), nullptr);
    RECT client{};
    GetClientRect(top, &client);
    ASSERT_TRUE(sway->command("output HEADLESS-1 scale 2"));
    ASSERT_TRUE(within(5000, [&] {
        runFor(20);
        return interfaceScale() == 2;
    }));
    // The output is half as wide in layout pixels now: the window is brought back onto it.
    ASSERT_TRUE(sway->command("[app_id=tolvan] move position 0 0"));
    runFor(200);
    cairo_surface_t* image = backingImage(top);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(image), 2 * client.right);
    ASSERT_TRUE(sway->contentBox("tolvan", box));
    EXPECT_EQ(box.width, client.right);
    const std::string picture = sway->runtimeFolder() + "/window.png";
    ASSERT_TRUE(sway->picture(box.x, box.y, box.width, box.height, picture));
    EXPECT_EQ(colourAt(picture, 0.05, 0.1), 0x0000FFu); // clear of the cursor in the middle
    EXPECT_EQ(colourAt(picture, 0.75, 0.75), 0xFF0000u);
}

TEST_F(WaylandOnSway, WaitKeepsInputButCloseCancels) {
    ASSERT_TRUE(start(1));
    bool closeHeard = false;
    handler = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (paintRed(window, message, result)) {
            return true;
        }
        if (message == WM_CLOSE) {
            closeHeard = true; // kept open: the click queued before it must still arrive
            result = 0;
            return true;
        }
        return false;
    };
    ASSERT_TRUE(sway->clickAt(box.x + 50, box.y + 40));
    bool cancelled = false;
    bool clickRead = false;
    {
        BlockingWait wait;
        const timespec slice{0, 20 * 1000 * 1000};
        // The click is read and kept; the close that comes after it is still heard.
        clickRead = within(3000, [&] {
            wait.poll(nullptr, 0, &slice);
            return displayBackend()->inputWaiting();
        });
        EXPECT_FALSE(wait.cancelled());
        EXPECT_TRUE(sway->command("[app_id=tolvan] kill"));
        within(5000, [&] {
            wait.poll(nullptr, 0, &slice);
            return wait.cancelled();
        });
        cancelled = wait.cancelled();
    }
    EXPECT_TRUE(clickRead);
    EXPECT_TRUE(cancelled);
    // The click has been read, and waits in the display for the loop.
    EXPECT_TRUE(displayBackend()->inputWaiting());
    ASSERT_TRUE(within(3000, [&] {
        runFor(20);
        return std::any_of(received.begin(), received.end(), [&](const Received& r) {
            return r.window == top && r.message == WM_LBUTTONUP && r.lParam == MAKELPARAM(50, 40);
        });
    }));
    EXPECT_TRUE(closeHeard);
}

} // namespace

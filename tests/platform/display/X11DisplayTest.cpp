// The X11 backend inside the test process, with the real window manager: what the X
// side shows of a window (title, size limits, place, visibility, pixels), how X events
// come back as messages, the bounded wait, and the clipboard between two connections.
// GoogleTest comes before Xlib, whose None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/WindowServices.h"
#include "tests/platform/display/X11Probe.h"
#include "tests/platform/display/XvfbServer.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> received;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_CLOSE:
        received.push_back({message, wParam, lParam});
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

class X11DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) {
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        }
        server_ = std::make_unique<XvfbServer>();
        ASSERT_TRUE(server_->running()) << "Xvfb did not start";
        std::string error;
        std::unique_ptr<X11Display> backend = X11Display::open(server_->display().c_str(), error);
        ASSERT_NE(backend, nullptr) << error;
        display_ = backend.get();
        setDisplayBackend(std::move(backend));
        probe_ = std::make_unique<X11Probe>(server_->display());
        ASSERT_TRUE(probe_->connected());
        received.clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
        windowClass.lpszClassName = u"X11DisplayTest";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }

    void TearDown() override {
        probe_.reset();
        resetWindowServices(); // destroys the windows and the backend with its connection
        server_.reset();
    }

    HWND create(DWORD style, const char16_t* title = u"test window", int x = 40, int y = 30) {
        HWND window = CreateWindowExW(0, u"X11DisplayTest", title, style, x, y, 200, 120, nullptr,
                                      nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        EXPECT_NE(display_->windowOf(window), 0u);
        return window;
    }

    unsigned long xWindow(HWND window) { return display_->windowOf(window); }

    // Waits until the server has carried out every request of the backend: requests of
    // two clients have no order between them, so the probe's own round trip is not enough.
    void settle() { XSync(display_->connection(), False); }

    // Pumps the program's messages until the condition holds or the time is up.
    bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            if (Clock::now() > deadline) {
                return false;
            }
            display_->waitForInput(10);
        }
        return true;
    }

    std::unique_ptr<XvfbServer> server_;
    X11Display* display_ = nullptr;
    std::unique_ptr<X11Probe> probe_;
};

TEST_F(X11DisplayTest, TitleFollowsTheWindowTextInUtf8AndLegacyForm) {
    HWND window = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"Ping \u00e5\u00e4\u00f6 \u20ac");
    settle();
    EXPECT_EQ(probe_->utf8Property(xWindow(window), "_NET_WM_NAME"), "Ping åäö €");
    EXPECT_EQ(probe_->legacyName(xWindow(window)), "Ping åäö €");
    SetWindowTextW(window, u"second");
    settle();
    EXPECT_EQ(probe_->utf8Property(xWindow(window), "_NET_WM_NAME"), "second");
    EXPECT_EQ(probe_->legacyName(xWindow(window)), "second");
}

TEST_F(X11DisplayTest, OnlyASizeableFrameCanBeResizedByTheDesktop) {
    struct Row {
        DWORD style;
        bool fixed;
    };
    const Row rows[] = {
        {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, true},
        {WS_POPUP | WS_BORDER, true},
        {WS_OVERLAPPEDWINDOW, false},
    };
    for (const Row& row : rows) {
        HWND window = create(row.style);
        RECT client{};
        GetClientRect(window, &client);
        settle();
        const std::vector<int> limits = probe_->sizeLimits(xWindow(window));
        if (row.fixed) {
            EXPECT_EQ(limits,
                      (std::vector<int>{client.right, client.bottom, client.right, client.bottom}))
                << std::hex << row.style;
        } else {
            EXPECT_EQ(limits[2], 0) << std::hex << row.style;
        }
        // Taking the frame away fixes the size from then on.
        SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & ~WS_THICKFRAME);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        GetClientRect(window, &client);
        settle();
        EXPECT_EQ(probe_->sizeLimits(xWindow(window))[2], client.right) << std::hex << row.style;
        DestroyWindow(window);
    }
}

TEST_F(X11DisplayTest, AWindowWithoutCaptionAsksForNoDecorations) {
    HWND framed = create(WS_OVERLAPPED | WS_CAPTION);
    HWND bare = create(WS_POPUP);
    settle();
    EXPECT_TRUE(probe_->cardinals(xWindow(framed), "_MOTIF_WM_HINTS").empty());
    const std::vector<unsigned long> hints = probe_->cardinals(xWindow(bare), "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[0], 2u); // the decorations field is given
    EXPECT_EQ(hints[2], 0u); // and asks for none
    SetWindowLongW(framed, GWL_STYLE, WS_OVERLAPPED);
    SetWindowPos(framed, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    settle();
    EXPECT_EQ(probe_->cardinals(xWindow(framed), "_MOTIF_WM_HINTS").size(), 5u);
}

TEST_F(X11DisplayTest, PlaceSizeAndVisibilityFollowTheWindow) {
    HWND window = create(WS_OVERLAPPED | WS_CAPTION, u"placed", 100, 80);
    settle();
    EXPECT_FALSE(probe_->viewable(xWindow(window)));
    ShowWindow(window, SW_SHOW);
    settle();
    EXPECT_TRUE(probe_->viewable(xWindow(window)));
    auto expectPlace = [&](const char* when) {
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        RECT client{};
        GetClientRect(window, &client);
        int x = 0, y = 0, width = 0, height = 0;
        settle();
        ASSERT_TRUE(probe_->geometry(xWindow(window), x, y, width, height));
        EXPECT_EQ(x, origin.x) << when;
        EXPECT_EQ(y, origin.y) << when;
        EXPECT_EQ(width, client.right) << when;
        EXPECT_EQ(height, client.bottom) << when;
    };
    expectPlace("created");
    SetWindowPos(window, nullptr, 150, 120, 260, 190, SWP_NOZORDER);
    expectPlace("moved and sized");
    ShowWindow(window, SW_HIDE);
    settle();
    EXPECT_FALSE(probe_->viewable(xWindow(window)));
    DestroyWindow(window);
    EXPECT_EQ(display_->windowOf(window), 0u);
}

TEST_F(X11DisplayTest, PaintedPixelsReachTheScreen) {
    HWND window = create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    UpdateWindow(window);
    EXPECT_TRUE(pumpUntil([&] { return probe_->pixel(xWindow(window), 10, 10) == 0xFF0000; }))
        << std::hex << probe_->pixel(xWindow(window), 10, 10);
    HDC dc = GetDC(window);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT corner{0, 0, 20, 20};
    FillRect(dc, &corner, blue);
    DeleteObject(blue);
    ReleaseDC(window, dc);
    EXPECT_TRUE(pumpUntil([&] { return probe_->pixel(xWindow(window), 5, 5) == 0x0000FF; }))
        << std::hex << probe_->pixel(xWindow(window), 5, 5);
    EXPECT_EQ(probe_->pixel(xWindow(window), 30, 30), 0xFF0000);
    // Xvfb offers MIT-SHM on this machine: the pixels went through the shared segment.
    EXPECT_TRUE(display_->presentsThroughSharedMemory());
}

TEST_F(X11DisplayTest, ButtonsWheelAndCloseBecomeMessages) {
    HWND window = create(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    UpdateWindow(window);
    struct Row {
        int button;
        UINT message;
        WPARAM wParam; // the wheel's delta is in the high word
    };
    const Row rows[] = {
        {1, WM_LBUTTONDOWN, 0},
        {3, WM_RBUTTONDOWN, 0},
        {2, WM_MBUTTONDOWN, 0},
        {4, WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16},
        {5, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-WHEEL_DELTA)) << 16},
    };
    for (const Row& row : rows) {
        received.clear();
        probe_->sendButton(xWindow(window), row.button, true, 25, 35);
        ASSERT_TRUE(pumpUntil([&] { return !received.empty(); })) << "button " << row.button;
        EXPECT_EQ(received[0].message, row.message) << "button " << row.button;
        if (row.message == WM_MOUSEWHEEL) {
            EXPECT_EQ(received[0].wParam & 0xFFFF0000, row.wParam) << "button " << row.button;
        } else {
            EXPECT_EQ(received[0].lParam, MAKELPARAM(25, 35)) << "button " << row.button;
        }
        probe_->sendButton(xWindow(window), row.button, false, 25, 35);
        pumpUntil([] { return false; }, 50);
    }
    received.clear();
    probe_->sendCloseRequest(xWindow(window));
    ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].message, WM_CLOSE);
}

TEST_F(X11DisplayTest, WaitingEndsAtTheTimeoutWithoutSpinning) {
    create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    pumpUntil([] { return false; }, 100); // let the map and expose pass
    const std::clock_t cpuBefore = std::clock();
    const auto before = Clock::now();
    display_->waitForInput(200);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before).count();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_GE(waited, 195);
    EXPECT_LT(waited, 1500);
    // Spinning would burn about the whole 200 ms; a loaded machine adds a little.
    EXPECT_LT(cpuMs, 100.0);
}

TEST_F(X11DisplayTest, ClipboardTextTravelsBetweenConnections) {
    std::string error;
    std::unique_ptr<X11Display> other = X11Display::open(server_->display().c_str(), error);
    ASSERT_NE(other, nullptr) << error;
    std::u16string text;
    EXPECT_FALSE(other->getClipboardText(text)) << "a fresh server has no clipboard owner";

    ASSERT_TRUE(display_->setClipboardText(u"h\u00e9llo \u20ac"));
    ASSERT_TRUE(display_->getClipboardText(text));
    EXPECT_EQ(text, u"h\u00e9llo \u20ac");
    // An owner answers only while it waits for input, as it does in its message loop.
    auto whilePumping = [](X11Display& owner, const std::function<void()>& action) {
        std::atomic<bool> stop = false;
        std::thread pump([&] {
            while (!stop) {
                owner.waitForInput(10);
            }
        });
        action();
        stop = true;
        pump.join();
    };
    text.clear();
    whilePumping(*display_, [&] { EXPECT_TRUE(other->getClipboardText(text)); });
    EXPECT_EQ(text, u"h\u00e9llo \u20ac");

    ASSERT_TRUE(other->setClipboardText(u"taken over"));
    display_->waitForInput(100); // takes in the news that it lost the selection
    text.clear();
    whilePumping(*other, [&] { EXPECT_TRUE(display_->getClipboardText(text)); });
    EXPECT_EQ(text, u"taken over");
}

} // namespace

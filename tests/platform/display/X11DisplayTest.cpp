// The X11 backend inside the test process, with the real window manager: what the X
// side shows of a window (title, size limits, place, visibility, pixels), how X events
// come back as messages, the bounded wait, a window destroyed by another client, the
// CLIPBOARD and PRIMARY selections between two connections and with xclip as the peer,
// what the display still serves while the thread is blocked, events left in Xlib's
// queue after a burst, and keys typed with the locale left alone until a dead key opens
// the input method.
// GoogleTest comes before Xlib, whose None and Bool macros would break its headers.
#include <gtest/gtest.h>

#include "platform/core/BlockingWait.h"
#include "platform/display/x11/X11Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/WindowServices.h"
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/X11Probe.h"
#include "tests/platform/display/XvfbServer.h"

#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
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
    case WM_CHAR:
    case WM_CLOSE:
    case WM_DESTROY:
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

    // An owner answers only while it waits for input, as it does in its message loop.
    static void whilePumping(X11Display& owner, const std::function<void()>& action) {
        std::atomic<bool> stop = false;
        std::thread pump([&] {
            while (!stop) {
                owner.waitForInput(10);
            }
        });
        action();
        stop = true;
        pump.join();
    }

    // xclip's output (or "exit N" when it failed), run while our display answers.
    std::string xclip(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"xclip"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string output;
        int code = -1;
        whilePumping(*display_, [&] {
            code = runProgram(argv, {"DISPLAY=" + server_->display()}, 5000, output);
        });
        return code == 0 ? output : "exit " + std::to_string(code);
    }

    std::unique_ptr<XvfbServer> server_;
    X11Display* display_ = nullptr;
    std::unique_ptr<X11Probe> probe_;
};

TEST_F(X11DisplayTest, TitleInUtf8AndLegacy) {
    HWND window = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"Ping \u00e5\u00e4\u00f6 \u20ac");
    settle();
    EXPECT_EQ(probe_->utf8Property(xWindow(window), "_NET_WM_NAME"), "Ping åäö €");
    EXPECT_EQ(probe_->legacyName(xWindow(window)), "Ping åäö €");
    SetWindowTextW(window, u"second");
    settle();
    EXPECT_EQ(probe_->utf8Property(xWindow(window), "_NET_WM_NAME"), "second");
    EXPECT_EQ(probe_->legacyName(xWindow(window)), "second");
}

TEST_F(X11DisplayTest, LegacyTitleStringOrCompoundText) {
    HWND window = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"Ping \u00e5\u00e4\u00f6\u00ff\t!");
    settle();
    for (const char* property : {"WM_NAME", "WM_ICON_NAME"}) {
        std::string type;
        EXPECT_EQ(probe_->rawProperty(xWindow(window), property, type), "Ping \xe5\xe4\xf6\xff\t!");
        EXPECT_EQ(type, "STRING") << property;
    }
    // Beyond Latin-1 Xlib writes it, in COMPOUND_TEXT.
    SetWindowTextW(window, u"Ping \u20ac \u03a9");
    settle();
    for (const char* property : {"WM_NAME", "WM_ICON_NAME"}) {
        std::string type;
        EXPECT_FALSE(probe_->rawProperty(xWindow(window), property, type).empty());
        EXPECT_EQ(type, "COMPOUND_TEXT") << property;
    }
    EXPECT_EQ(probe_->legacyName(xWindow(window)), "Ping \u20ac \u03a9");
}

TEST_F(X11DisplayTest, OnlySizeableFrameResizes) {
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

TEST_F(X11DisplayTest, MotifHintsSayWhatTheFrameAllows) {
    // The fields given, the functions allowed and the decorations asked for. A sizeable
    // frame with a caption leaves all three to the desktop.
    constexpr unsigned long functions = 1, decorations = 2;
    constexpr unsigned long move = 4, minimise = 8, close = 32, resize = 2, maximise = 16;
    constexpr unsigned long border = 2, resizeHandle = 4, title = 8, menu = 16, minimiseButton = 32,
                            maximiseButton = 64;
    struct Row {
        DWORD style;
        std::vector<unsigned long> hints; // flags, functions, decorations; empty: no hints
    };
    const Row rows[] = {
        {WS_OVERLAPPEDWINDOW, {}},
        {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
         {functions | decorations, move | minimise | close,
          border | title | menu | minimiseButton}},
        {WS_POPUP | WS_THICKFRAME, {decorations, 0, 0}},
        {WS_POPUP, {functions | decorations, move | minimise | close, 0}},
    };
    for (const Row& row : rows) {
        HWND window = create(row.style);
        settle();
        std::vector<unsigned long> hints = probe_->cardinals(xWindow(window), "_MOTIF_WM_HINTS");
        if (row.hints.empty()) {
            EXPECT_TRUE(hints.empty()) << std::hex << row.style;
        } else {
            ASSERT_EQ(hints.size(), 5u) << std::hex << row.style;
            hints.resize(3);
            EXPECT_EQ(hints, row.hints) << std::hex << row.style;
            EXPECT_EQ(hints[1] & (resize | maximise), 0u);
            EXPECT_EQ(hints[2] & (resizeHandle | maximiseButton), 0u);
        }
        DestroyWindow(window);
    }
    // Taking the sizing frame away asks for the fixed window's hints from then on.
    HWND window = create(WS_OVERLAPPEDWINDOW);
    SetWindowLongW(window, GWL_STYLE, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    settle();
    const std::vector<unsigned long> hints = probe_->cardinals(xWindow(window), "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[1], move | minimise | close);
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
    // A window this small goes down the socket; Xvfb offers MIT-SHM on this machine, and
    // a frame of a quarter of a megabyte goes through the shared segment.
    EXPECT_FALSE(display_->presentsThroughSharedMemory());
    HWND large = CreateWindowExW(0, u"X11DisplayTest", u"large", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                 200, nullptr, nullptr, nullptr, nullptr);
    UpdateWindow(large);
    EXPECT_TRUE(pumpUntil([&] { return probe_->pixel(xWindow(large), 390, 190) == 0xFF0000; }))
        << std::hex << probe_->pixel(xWindow(large), 390, 190);
    EXPECT_TRUE(display_->presentsThroughSharedMemory());
    DestroyWindow(large);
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
    text.clear();
    whilePumping(*display_, [&] { EXPECT_TRUE(other->getClipboardText(text)); });
    EXPECT_EQ(text, u"h\u00e9llo \u20ac");

    ASSERT_TRUE(other->setClipboardText(u"taken over"));
    display_->waitForInput(100); // takes in the news that it lost the selection
    text.clear();
    whilePumping(*other, [&] { EXPECT_TRUE(display_->getClipboardText(text)); });
    EXPECT_EQ(text, u"taken over");
}

TEST_F(X11DisplayTest, OthersGetLfLineEnds) {
    if (!programOnPath("xclip")) {
        GTEST_SKIP() << "xclip is not installed (scripts/install-deps.sh installs it)";
    }
    ASSERT_TRUE(display_->setClipboardText(u"one\r\ntwo\rthree\nf\u00fcr \u20ac"));
    ASSERT_TRUE(display_->setPrimaryText(u"sel\r\nect\u00e9d"));
    struct Row {
        const char* selection;
        const char* target;
        std::string expected;
    };
    const Row rows[] = {
        {"clipboard", "UTF8_STRING", "one\ntwo\nthree\nf\xc3\xbcr \xe2\x82\xac"},
        {"clipboard", "STRING", "one\ntwo\nthree\nf\xfcr ?"},
        // TEXT is STRING where Latin-1 holds every character, else UTF-8.
        {"clipboard", "TEXT", "one\ntwo\nthree\nf\xc3\xbcr \xe2\x82\xac"},
        {"primary", "TEXT",
         "sel\nect\xe9"
         "d"},
        {"primary", "UTF8_STRING",
         "sel\nect\xc3\xa9"
         "d"},
        {"clipboard", "TARGETS", "TARGETS\nTIMESTAMP\nUTF8_STRING\nSTRING\nTEXT\n"},
        {"primary", "TARGETS", "TARGETS\nTIMESTAMP\nUTF8_STRING\nSTRING\nTEXT\n"},
        {"clipboard", "image/png", "exit 1"}, // no such target: refused
    };
    for (const Row& row : rows) {
        EXPECT_EQ(xclip({"-selection", row.selection, "-o", "-t", row.target}), row.expected)
            << row.selection << " " << row.target;
    }
}

TEST_F(X11DisplayTest, OthersTextArrivesCrLf) {
    if (!programOnPath("xclip")) {
        GTEST_SKIP() << "xclip is not installed (scripts/install-deps.sh installs it)";
    }
    struct Row {
        const char* selection;
        const char* target;
        std::string given;
        std::u16string expected;
    };
    const Row rows[] = {
        {"clipboard", "UTF8_STRING", "a\nb\rc\r\nd \xe2\x82\xac", u"a\r\nb\r\nc\r\nd \u20ac"},
        {"primary", "UTF8_STRING", "line\n", u"line\r\n"},
        {"primary", "STRING", "caf\xe9", u"caf\u00e9"}, // Latin-1 from an older program
    };
    const std::string file = "/tmp/tolvan-xclip-" + std::to_string(getpid());
    for (const Row& row : rows) {
        std::ofstream(file, std::ios::binary) << row.given;
        // xclip stays behind to serve the selection until another owner takes it.
        std::string ignored;
        ASSERT_EQ(runProgram({"xclip", "-selection", row.selection, "-t", row.target, "-i", file},
                             {"DISPLAY=" + server_->display()}, 5000, ignored),
                  0);
        const bool primary = std::string(row.selection) == "primary";
        // The xclip of the row before may still own the selection until the new one has
        // taken it, so a read is tried again until it brings this row's text.
        std::u16string text;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        bool got = false;
        while (!got && Clock::now() < deadline) {
            got = primary ? display_->getPrimaryText(text) : display_->getClipboardText(text);
            got = got && text == row.expected;
            if (!got) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        EXPECT_TRUE(got) << row.selection << " " << row.target;
        EXPECT_EQ(text, row.expected) << row.selection << " " << row.target;
    }
    unlink(file.c_str());
}

TEST_F(X11DisplayTest, DestroyedByAnotherClientGoesHere) {
    HWND window = create(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    HWND other = create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, u"other");
    UpdateWindow(window);
    settle();
    received.clear();
    probe_->destroyWindow(xWindow(window));
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(window); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_DESTROY);
    EXPECT_EQ(display_->windowOf(window), 0u);
    // The other window is left as it was.
    EXPECT_TRUE(IsWindow(other));
    EXPECT_TRUE(probe_->viewable(xWindow(other)));
}

TEST_F(X11DisplayTest, ClickBehindExposesArrives) {
    HWND window = create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    UpdateWindow(window);
    pumpUntil([] { return false; }, 100);
    received.clear();
    probe_->sendExposes(xWindow(window), 1000);
    probe_->sendButton(xWindow(window), 1, true, 25, 35);
    probe_->viewable(xWindow(window)); // a round trip: the server has sent every event
    // One wait: once Xlib holds every event, nothing more stirs the connection.
    const auto before = Clock::now();
    display_->waitForInput(3000);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1000));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].message, WM_LBUTTONDOWN);
}

TEST_F(X11DisplayTest, BlockedPasteAndClose) {
    if (!programOnPath("xclip")) {
        GTEST_SKIP() << "xclip is not installed (scripts/install-deps.sh installs it)";
    }
    HWND window = create(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    UpdateWindow(window);
    pumpUntil([] { return false; }, 100);
    ASSERT_TRUE(display_->setPrimaryText(u"held while busy"));
    received.clear();
    {
        BlockingWait wait;
        std::string pasted;
        std::atomic<bool> done = false;
        std::thread other([&] {
            runProgram({"xclip", "-o", "-selection", "primary"}, {"DISPLAY=" + server_->display()},
                       3000, pasted);
            done = true;
        });
        const timespec slice{0, 20'000'000};
        while (!done) {
            wait.poll(nullptr, 0, &slice);
        }
        other.join();
        EXPECT_EQ(pasted, "held while busy");

        probe_->sendCloseRequest(xWindow(window));
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!wait.cancelled() && Clock::now() < deadline) {
            wait.poll(nullptr, 0, &slice);
        }
        EXPECT_TRUE(wait.cancelled());
        EXPECT_TRUE(received.empty()) << "the close reached the window inside the wait";
    }
    ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].message, WM_CLOSE);
}

// In a UTF-8 locale's environment with the system's compose table: the locale is set
// only when the input method opens, at the first key that may begin a sequence.
class X11DisplayInUtf8 : public X11DisplayTest {
  protected:
    void SetUp() override {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value != nullptr ? std::optional<std::string>(value)
                                                 : std::nullopt);
            unsetenv(name);
        }
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("HOME", "/nonexistent", 1); // no compose file of the user's own
        X11DisplayTest::SetUp();
    }
    void TearDown() override {
        X11DisplayTest::TearDown();
        for (std::size_t i = 0; i < std::size(names); ++i) {
            saved_[i] ? setenv(names[i], saved_[i]->c_str(), 1) : unsetenv(names[i]);
        }
    }

    // Presses and releases the key of each symbol; the characters that came of them.
    std::u16string type(HWND window, const std::vector<unsigned long>& symbols,
                        std::size_t expected) {
        received.clear();
        for (unsigned long symbol : symbols) {
            const unsigned code = probe_->keyFor(symbol);
            EXPECT_NE(code, 0u) << std::hex << symbol;
            probe_->sendKey(xWindow(window), code, 0, true);
            probe_->sendKey(xWindow(window), code, 0, false);
        }
        std::u16string typed;
        pumpUntil([&] {
            typed.clear();
            for (const Received& r : received) {
                typed += r.message == WM_CHAR ? static_cast<char16_t>(r.wParam) : u'?';
            }
            return typed.size() >= expected;
        });
        return typed;
    }

    static constexpr const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG", "XMODIFIERS",
                                            "XCOMPOSEFILE", "HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(X11DisplayInUtf8, LocaleSetOnlyWhenInputMethodOpens) {
    if (std::string(std::setlocale(LC_CTYPE, nullptr)) != "C") {
        GTEST_SKIP() << "an earlier test in this process set the locale (CTest runs each alone)";
    }
    HWND window = create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, u"caf\u00e9");
    UpdateWindow(window);
    SetFocus(window);
    EXPECT_EQ(type(window, {XK_a, XK_eacute, XK_Cyrillic_zhe}, 3), u"a\u00e9\u0436");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    // A dead key opens the input method, which composes from then on.
    EXPECT_EQ(type(window, {XK_dead_acute, XK_e, XK_Cyrillic_zhe}, 2), u"\u00e9\u0436");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
}

} // namespace

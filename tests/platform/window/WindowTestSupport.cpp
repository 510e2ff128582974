// The shared test fixture. The recording procedure keeps every message in order and
// lets a test answer any of them; the window class paints its background white.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"

#include <cairo.h>
#include <cstdio>
#include <cstdlib>

// Sets up and inspects window tests through two globals shared by the fixture and the window
// procedure. SetUp empties both and registers the class, so makeTop and makeChild can only be used
// after it. Messages then reach recordingProc, whether sent directly or dispatched by runLoop, and
// messagesTo and messageIdsTo filter that log per window. A Watchdog thread runs beside the test
// and ends the process if the time limit passes.
std::vector<Received> received;
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the handler runs, so answered messages are kept too, and a message sent while
    // handling this one lands after it.
    received.push_back(Received{window, message, wParam, lParam});
    LRESULT result = 0;
    if (handler && handler(window, message, wParam, lParam, result)) {
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Watchdog::Watchdog(int seconds) {
    thread = std::thread([this, seconds] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers both a spurious wake-up and a finish that came before the wait
        // began.
        if (!done.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished; })) {
            std::fprintf(stderr, "watchdog: the test hung for %d s\n", seconds);
            // A hung thread cannot be unwound, so the process ends here without running
            // destructors or exit handlers.
            std::_Exit(3);
        }
    });
}

Watchdog::~Watchdog() {
    {
        // The flag changes under the mutex; otherwise the notification could fall between the
        // predicate check and the wait, and join would block until the limit.
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_all();
    thread.join();
}

void WindowTest::SetUp() {
    resetWindowServices();
    // Cleared after the reset, because the reset itself can send WM_NCDESTROY to windows of this
    // class.
    received.clear();
    handler = nullptr;
    auto headless = std::make_unique<HeadlessDisplay>();
    // The raw pointer is taken before the move, which leaves headless null; the fixture does not
    // own the display.
    display = headless.get();
    setDisplayBackend(std::move(headless));
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = u"RecordingWindow";
    // Win32 takes a system colour index plus one as a class brush, so that index 0 differs from a
    // null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    // Without CS_DBLCLKS a window gets no double-click messages.
    wc.style = CS_DBLCLKS;
    ASSERT_NE(RegisterClassW(&wc), 0);
}

void WindowTest::TearDown() {
    // Dropped before the reset: WM_NCDESTROY still reaches recordingProc, and the handler may
    // refer to locals of the finished test body.
    handler = nullptr;
    resetWindowServices();
}

HWND WindowTest::makeTop(int width, int height, DWORD style) {
    // No caption: the outer size is the client size.
    return CreateWindowExW(0, u"RecordingWindow", u"top", style | WS_POPUP, 0, 0, width, height,
                           nullptr, nullptr, nullptr, nullptr);
}

HWND WindowTest::makeChild(HWND parent, int x, int y, int w, int h, DWORD style, int id) {
    // For a WS_CHILD window the menu argument carries the control id.
    return CreateWindowExW(0, u"RecordingWindow", u"child", style | WS_CHILD, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

std::vector<MSG> WindowTest::runLoop() {
    std::vector<MSG> taken;
    MSG msg;
    // WM_QUIT gives 0 and an error gives -1; both end the loop, and neither is added to the
    // result.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        taken.push_back(msg);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return taken;
}

std::vector<Received> WindowTest::messagesTo(HWND window) const {
    std::vector<Received> out;
    for (const Received& r : received) {
        if (r.window == window) {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<UINT> WindowTest::messageIdsTo(HWND window) const {
    std::vector<UINT> out;
    for (const Received& r : messagesTo(window)) {
        out.push_back(r.message);
    }
    return out;
}

unsigned WindowTest::pixel(HWND top, int x, int y) {
    cairo_surface_t* image = backingImage(top);
    if (image == nullptr) {
        // No real pixel can equal this value, since the normal result is masked to 24 bits.
        return 0xDEADBEEF;
    }
    cairo_surface_flush(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Rows are stride bytes apart and pixels 4 bytes wide: with a stride of 800, pixel (3, 2) lies
    // at byte 2 * 800 + 12 = 1612. The point must lie inside the image.
    auto word = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return word & 0xFFFFFF;
}

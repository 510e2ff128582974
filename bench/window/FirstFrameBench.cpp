// Time from CreateWindowExW of a tool-sized top-level window with ten child windows to
// its first presented frame on the headless display: creation, the first paint of every
// window (erase, frame, a fill of its own) and the present.
#include "platform/core/CoreServices.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowServices.h"

#include <benchmark/benchmark.h>

namespace {

// Serves the top-level window and its children alike. Only a child's WM_PAINT is handled here; the
// parent check sends the top-level window's own paint, like every other message, to
// DefWindowProcW.
LRESULT fillingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || GetParent(window) == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT rc;
    GetClientRect(window, &rc);
    // A system colour index plus one stands in for a brush handle, so that index 0 does not become
    // a null brush.
    FillRect(dc, &rc, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    EndPaint(window, &ps);
    return 0;
}

void firstFrame(benchmark::State& state) {
    resetWindowServices();
    auto owned = std::make_unique<HeadlessDisplay>();
    // Ownership moves to the backend below, so this plain pointer is kept for reading the present
    // count.
    HeadlessDisplay* display = owned.get();
    setDisplayBackend(std::move(owned));
    WNDCLASSW wc{};
    wc.lpfnWndProc = fillingProc;
    wc.lpszClassName = u"BenchWindow";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    RegisterClassW(&wc);
    for (auto _ : state) {
        HWND top = CreateWindowExW(WS_EX_TOOLWINDOW, u"BenchWindow", u"bench",
                                   WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 50, 220, 150, nullptr,
                                   nullptr, nullptr, nullptr);
        // Two rows of five: i = 7 gives column 2, row 1, so x = 5 + 2 * 42 = 89 and y = 5 + 60 =
        // 65.
        for (int i = 0; i < 10; ++i) {
            CreateWindowExW(0, u"BenchWindow", u"", WS_CHILD | WS_VISIBLE | WS_BORDER,
                            5 + (i % 5) * 42, 5 + (i / 5) * 60, 40, 50, top, nullptr, nullptr,
                            nullptr);
        }
        MSG msg;
        // The count is tested first, because GetMessageW would block on an empty queue once the
        // frame is out.
        while (display->presentCount(top) == 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageW(&msg);
        }
        if (display->presentCount(top) == 0) {
            state.SkipWithError("no frame was presented");
        }
        // Teardown is kept out of the figure.
        state.PauseTiming();
        DestroyWindow(top);
        state.ResumeTiming();
    }
    resetWindowServices();
}

} // namespace

BENCHMARK(firstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Painting the parts that are all fills: a block progress bar of the tool's size taken
// through its 99 steps, a scroll-bar control, and the frame of a log with its standard
// scroll bar. Each paint is made and finished in the loop, headless, so the figure is
// the drawing itself; run it beside an older build to see what a change saves.
#include "platform/controls/CommonControls.h"
#include "platform/controls/SystemControls.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowServices.h"

#include <benchmark/benchmark.h>

namespace {

HWND makeParent() {
    resetWindowServices();
    registerSystemControls();
    return CreateWindowExW(0, WC_STATICW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 128, nullptr,
                           nullptr, nullptr, nullptr);
}

HWND makeChild(HWND parent, const char16_t* className, DWORD style, int x, int y, int width,
               int height) {
    HWND child = CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, parent, nullptr, nullptr, nullptr);
    UpdateWindow(parent);
    return child;
}

// Every step of a run of 99 requests repaints the bar once; at the last steps the bar
// holds 36 blocks.
void progressRunOf99(benchmark::State& state) {
    HWND parent = makeParent();
    HWND bar = makeChild(parent, PROGRESS_CLASSW, 0, 1, 117, 218, 8);
    SendMessageW(bar, PBM_SETRANGE32, 0, 99);
    for (auto _ : state) {
        for (int step = 1; step <= 99; ++step) {
            SendMessageW(bar, PBM_SETPOS, step, 0);
            UpdateWindow(bar);
        }
        SendMessageW(bar, PBM_SETPOS, 0, 0);
        UpdateWindow(bar);
    }
    state.counters["paints_per_s"] =
        benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate);
}

void fullProgressBar(benchmark::State& state) {
    HWND parent = makeParent();
    HWND bar = makeChild(parent, PROGRESS_CLASSW, 0, 1, 117, 218, 8);
    SendMessageW(bar, PBM_SETRANGE32, 0, 99);
    SendMessageW(bar, PBM_SETPOS, 99, 0);
    for (auto _ : state) {
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
    }
}

void scrollBarControl(benchmark::State& state) {
    HWND parent = makeParent();
    HWND bar = makeChild(parent, WC_SCROLLBARW, SBS_HORZ, 4, 100, 110, 13);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    for (auto _ : state) {
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
    }
}

// The frame of the log: a border, and the standard scroll bar's arrows, track and thumb.
void logFrameWithScrollBar(benchmark::State& state) {
    HWND parent = makeParent();
    HWND log = makeChild(parent, WC_STATICW, WS_BORDER | WS_VSCROLL, 3, 2, 212, 92);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 40, 8, 10, 0};
    SetScrollInfo(log, SB_VERT, &info, TRUE);
    UpdateWindow(log);
    for (auto _ : state) {
        RedrawWindow(log, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW);
    }
}

} // namespace

BENCHMARK(progressRunOf99)->Unit(benchmark::kMicrosecond);
BENCHMARK(fullProgressBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(scrollBarControl)->Unit(benchmark::kMicrosecond);
BENCHMARK(logFrameWithScrollBar)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

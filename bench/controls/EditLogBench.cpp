// A log in a multi-line edit: lines inserted at the top with EM_SETSEL and
// EM_REPLACESEL, then counted, for logs of 1,000 to 10,000 lines. The time per line
// must stay flat as the log grows; a per-line cost that grows with the text would show
// the log turning quadratic.
#include "platform/controls/CommonControls.h"
#include "platform/controls/SystemControls.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowServices.h"

#include <benchmark/benchmark.h>

namespace {

HWND makeLog() {
    HWND top = CreateWindowExW(0, WC_STATICW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 150, nullptr,
                               nullptr, nullptr, nullptr);
    return CreateWindowExW(0, WC_EDITW, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 3,
                           2, 212, 92, top, nullptr, nullptr, nullptr);
}

void insertAtTop(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const char16_t* line = u" 127.0.0.1: size=32 time=0\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        resetWindowServices();
        registerSystemControls();
        HWND log = makeLog();
        state.ResumeTiming();
        for (int i = 0; i < lines; ++i) {
            SendMessageW(log, EM_SETSEL, 0, 0);
            SendMessageW(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line));
        }
        LRESULT count = SendMessageW(log, EM_GETLINECOUNT, 0, 0);
        benchmark::DoNotOptimize(count);
        if (count != lines + 1) {
            state.SkipWithError("wrong line count");
        }
    }
    // Lines per second of inserting: flat across the sizes means a flat cost per line.
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(lines);
}

} // namespace

BENCHMARK(insertAtTop)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();

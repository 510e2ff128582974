// The application graph on the headless display with a fake stack that answers every
// echo at once: everything a run does but the echo itself. It times the click-to-done
// of a run of N requests and reports the time per request, and with --rss it clicks
// "Ping" many times (count 1) and reports the resident memory after 10 runs and after
// all of them. It measures; it checks no result beyond the number of log lines.
#include "app/Application.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/SystemControls.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/window/WindowServices.h"
#include "runtime/Dispatch.h"
#include "tests/net/FakeStack.h"
#include "ui/Instance.h"
#include "ui/StartHandlers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

Application* application = nullptr;

// Built once per process: the window class and the start handlers are registered once,
// as on the handheld. Delivery is switched on as the main form's run does.
Application& graph() {
    if (application == nullptr) {
        registerSystemControls();
        setDisplayBackend(std::make_unique<HeadlessDisplay>());
        setInstanceHandle(reinterpret_cast<HINSTANCE>(&graph));
        application = new Application();
        DispatchHook = &fireChain;
        startHandlers.runAll();
        SetWindowTextW(application->hostEdit->window->handle, u"127.0.0.1");
    }
    return *application;
}

void setCount(Application& app, int count) {
    std::string digits = std::to_string(count);
    SetWindowTextW(app.countEdit->window->handle,
                   std::u16string(digits.begin(), digits.end()).c_str());
}

void drainMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

int logLineCount(Application& app) {
    return static_cast<int>(SendMessageW(app.logMemo->window->handle, EM_GETLINECOUNT, 0, 0));
}

// Kept out of line so that a profiler can collect the run alone:
// valgrind --tool=callgrind --toggle-collect='*click*' tolvan_bench_app
[[gnu::noinline]] void click(Application& app) {
    fireEmpty(app.pingButton->onClick);
}

void runOfRequests(benchmark::State& state) {
    FakeStackScope fake;
    Application& app = graph();
    const int count = static_cast<int>(state.range(0));
    setCount(app, count);
    drainMessages();
    for (auto _ : state) {
        click(app);
        state.PauseTiming();
        drainMessages();
        state.ResumeTiming();
    }
    // The log holds the replies and the two statistics lines (and an empty last line
    // when the control counts one).
    if (logLineCount(app) < count + 2) {
        state.SkipWithError("the run did not log every reply");
    }
    state.counters["time_per_request"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

long residentKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::atol(line.c_str() + std::strlen(field));
        }
    }
    return -1;
}

int rssGrowth(int runs) {
    FakeStackScope fake;
    Application& app = graph();
    setCount(app, 1);
    long afterTen = 0;
    for (int i = 1; i <= runs; ++i) {
        click(app);
        drainMessages();
        if (i == 10) {
            afterTen = residentKilobytes("VmRSS:");
        }
    }
    long afterAll = residentKilobytes("VmRSS:");
    std::printf("rss_after_10_kb %ld\nrss_after_%d_kb %ld\nlog_lines %d\n", afterTen, runs,
                afterAll, logLineCount(app));
    return 0;
}

} // namespace

BENCHMARK(runOfRequests)->Arg(99)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--rss") == 0) {
        return rssGrowth(std::atoi(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

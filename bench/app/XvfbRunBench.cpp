// A run under Xvfb as a person makes it: the tool starts, the benchmark sets the host and
// the count through XTEST, lets the window settle, and clicks "Ping"; the figure is from
// sending the click to the first time the window shows its finished frame (the frame it
// still shows after a quiet spell: the Times line and everything else drawn). Then the
// log is tapped and the saved log checked. Then "Ping" is clicked again in the same
// process (the warm run: fonts, layouts and pages are in place) and timed and checked the
// same way. Runs of 99, 50 and 1 alternate with `ping -c 99 -i 0 -q 127.0.0.1` and with
// ping's own cost per echo; the cost of one request with its presents is the slope from
// the run of 50 to the run of 99, (99 - 50) / 49, and the older (99 - 1) / 98 is kept
// beside it. A slope is the difference of two runs of a few milliseconds, so one sample
// of each moves it by more than itself: each round takes several runs of 99 and of 50,
// alternating, each a fresh process, and the slope of the round is from the median of
// each; ping's cost per echo is the median of as many of its own differences in the same
// round. The slope of all the rounds' runs together, median of every run of 99 against
// median of every run of 50, is given beside it. Needs root (ping -i 0).
//   tolvan_bench_xvfb_run ROUNDS TOOL   (TOOL in a folder of its own; DISPLAY an Xvfb)
#include "bench/app/RunLog.h"
#include "bench/net/Figures.h"
#include "bench/net/PingReference.h"
#include "bench/net/ProcessTimer.h"
#include "bench/window/x11/FrameWatch.h"
#include "bench/window/x11/XTestInput.h"
#include "tests/app/ControlSpots.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// TOLVAN_BENCH_SLOWDOWN=N stretches the waits N times, for a tool run under a profiler
// (tools/hot-text/profile.sh); the figures of such a run mean nothing.
const std::int64_t slowdown = std::max(1, std::atoi(std::getenv("TOLVAN_BENCH_SLOWDOWN")
                                                        ? std::getenv("TOLVAN_BENCH_SLOWDOWN")
                                                        : "1"));
const std::int64_t quietMicros = 300'000 * slowdown;
const std::int64_t runLimitMicros = 20'000'000 * slowdown;
const std::int64_t logLimitMicros = 5'000'000 * slowdown;
// TOLVAN_BENCH_SMAPS=FILE keeps the memory map of the last run of 99 at its peak, each
// mapping's resident size, to compare with the floor's (tools/memory/compare-maps.py).
const char* const smapsCopy = std::getenv("TOLVAN_BENCH_SMAPS");
// TOLVAN_BENCH_RUNS=FILE adds a line for every run to FILE: its count, and the first and the
// second click to the finished frame in milliseconds, for a look at how they spread.
const char* const runsCopy = std::getenv("TOLVAN_BENCH_RUNS");
// A run presents hundreds of times; reading each back would slow the X server under it.
constexpr std::int64_t readInterval = 2'000;
// Runs of 99 and of 50 in one round, and of ping's per-echo difference beside them.
constexpr int slopeSamples = 9;

struct RunFigures {
    double clickToFinishedMs = 0;
    double warmClickToFinishedMs = 0; // the second run in the same process
    int drawings = 0; // drawing requests (presented rectangles) on the window
    long peakKib = 0;
};

struct ToolRun {
    FrameWatch& watch;
    std::string tool;
    std::string log;
    int count;
    Spawned child;

    bool fail(const std::string& why) {
        std::fprintf(stderr, "run of %d under Xvfb: %s\n", count, why.c_str());
        stopProgram(child.pid);
        return false;
    }

    bool settled(std::int64_t since, SettledFrame& frame) {
        return watch.settle(since, quietMicros, readInterval, monotonicMicros() + runLimitMicros,
                            frame);
    }

    bool run(RunFigures& out) {
        std::filesystem::remove(log);
        watch.expectNewWindow();
        child = spawnProgram({tool}, {"TOLVAN_DISPLAY=", "TOLVAN_SCRIPT="});
        SettledFrame frame;
        int x = 0, y = 0;
        if (child.pid < 0 || !watch.waitForWindow(child.pid, child.startMicros + runLimitMicros) ||
            !settled(child.startMicros, frame) || !watch.origin(x, y)) {
            return fail("the window did not settle after start");
        }
        XTestInput input(watch.display(), x, y);
        if (slowdown > 1) {
            input.holdButtonsFor(50 * slowdown);
        }
        input.clickAt(spot::hostX, spot::hostY); // the host box, which a tap empties
        bool typed = input.type("127.0.0.1");
        input.clickAt(spot::countX, spot::countY);
        typed = typed && input.key("End") && input.key("BackSpace") && input.key("BackSpace") &&
                input.type(std::to_string(count));
        input.moveTo(spot::pingX, spot::pingY); // over "Ping"
        input.sync();
        if (!typed || !settled(monotonicMicros(), frame)) {
            return fail("the host and the count could not be set");
        }
        const std::uint64_t before = frame.pixels;
        const std::int64_t click = monotonicMicros();
        input.pressAndRelease();
        if (!settled(click, frame) || frame.pixels == before) {
            return fail("the click on Ping showed nothing new");
        }
        out.clickToFinishedMs = static_cast<double>(frame.shownMicros - click) / 1000;
        out.drawings = frame.drawings;
        input.clickAt(spot::logX, spot::logY); // the log, which saves it
        const std::string why = awaitRunLog(log, count, monotonicMicros() + logLimitMicros);
        out.peakKib = peakResidentKib(child.pid);
        if (smapsCopy != nullptr && count == 99) {
            // A file under /proc says its size is 0, so it is read, not copied.
            std::ifstream map("/proc/" + std::to_string(child.pid) + "/smaps");
            std::ofstream(smapsCopy) << map.rdbuf();
        }
        if (!why.empty()) {
            return fail(why);
        }
        if (!warmRun(input, frame, out)) {
            return false;
        }
        if (runsCopy != nullptr) {
            std::ofstream(runsCopy, std::ios::app) << count << '\t' << out.clickToFinishedMs << '\t'
                                                   << out.warmClickToFinishedMs << '\n';
        }
        stopProgram(child.pid);
        return true;
    }

    // The same run again in the same process. Its finished frame may equal the first
    // run's pixel for pixel, so the check is on the saved log alone.
    bool warmRun(XTestInput& input, SettledFrame& frame, RunFigures& out) {
        std::filesystem::remove(log);
        input.moveTo(spot::pingX, spot::pingY);
        input.sync();
        if (!settled(monotonicMicros(), frame)) {
            return fail("the window did not settle before the second click");
        }
        const std::int64_t click = monotonicMicros();
        input.pressAndRelease();
        if (!settled(click, frame) || frame.shownMicros < click) {
            return fail("the second click on Ping showed nothing");
        }
        out.warmClickToFinishedMs = static_cast<double>(frame.shownMicros - click) / 1000;
        input.clickAt(spot::logX, spot::logY);
        const std::string why = awaitRunLog(log, count, monotonicMicros() + logLimitMicros);
        return why.empty() || fail("second run: " + why);
    }
};

// The figures of several runs of one length, each kept for its median.
struct Samples {
    std::vector<double> click, warmClick, drawings, peakKib;

    void add(const RunFigures& run) {
        click.push_back(run.clickToFinishedMs);
        warmClick.push_back(run.warmClickToFinishedMs);
        drawings.push_back(run.drawings);
        peakKib.push_back(static_cast<double>(run.peakKib));
    }
};

// Runs of 99 and of 50 by turns; which goes first turns with each pair and each round.
bool runPairs(ToolRun& of99, ToolRun& of50, int round, Samples& long_runs, Samples& mid_runs) {
    for (int i = 0; i < slopeSamples; ++i) {
        RunFigures long_run, mid_run;
        const bool longFirst = (round + i) % 2 == 0;
        ToolRun& first = longFirst ? of99 : of50;
        ToolRun& second = longFirst ? of50 : of99;
        if (!first.run(longFirst ? long_run : mid_run) ||
            !second.run(longFirst ? mid_run : long_run)) {
            return false;
        }
        long_runs.add(long_run);
        mid_runs.add(mid_run);
    }
    return true;
}

// Ping's cost per echo taken as often as the tool's slope, its median; -1 on a failure.
double medianPingPerEcho(const std::string& scratch) {
    std::vector<double> perEcho;
    for (int i = 0; i < slopeSamples; ++i) {
        const double one = pingMicrosPerEcho(scratch);
        if (one < 0) {
            return -1;
        }
        perEcho.push_back(one);
    }
    return median(perEcho);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc != 3 || rounds < 1) {
        std::fputs("usage: tolvan_bench_xvfb_run ROUNDS TOOL\n", stderr);
        return 1;
    }
    const std::filesystem::path tool = std::filesystem::absolute(argv[2]);
    const std::string folder = tool.parent_path().string();
    const std::string scratch = folder + "/ping-summary.txt";
    FrameWatch watch;
    if (!watch.connected()) {
        std::fputs("no X display with the DAMAGE extension (is DISPLAY an Xvfb?)\n", stderr);
        return 1;
    }
    ToolRun of99{watch, tool.string(), folder + "/PingLog.txt", 99, {}};
    ToolRun of50{watch, tool.string(), folder + "/PingLog.txt", 50, {}};
    ToolRun of1{watch, tool.string(), folder + "/PingLog.txt", 1, {}};
    std::vector<double> run99, run1, drawings99, peak, ping99, perRequest, pingPerEcho;
    std::vector<double> warm99, warm1, slope, warmSlope, all99, all50;
    for (int round = 0; round < rounds; ++round) {
        Samples long_runs, mid_runs;
        RunFigures short_run;
        std::int64_t ping = 0;
        if (round % 2) {
            ping = timePing(99, scratch);
        }
        if (!runPairs(of99, of50, round, long_runs, mid_runs) || !of1.run(short_run)) {
            return 2;
        }
        if (round % 2 == 0) {
            ping = timePing(99, scratch);
        }
        const double perEcho = medianPingPerEcho(scratch);
        if (ping < 0 || perEcho < 0) {
            return 2;
        }
        all99.insert(all99.end(), long_runs.click.begin(), long_runs.click.end());
        all50.insert(all50.end(), mid_runs.click.begin(), mid_runs.click.end());
        const double click99 = median(long_runs.click);
        const double warmClick99 = median(long_runs.warmClick);
        run99.push_back(click99);
        run1.push_back(short_run.clickToFinishedMs);
        drawings99.push_back(median(long_runs.drawings));
        peak.push_back(median(long_runs.peakKib));
        ping99.push_back(static_cast<double>(ping) / 1000);
        perRequest.push_back((click99 - short_run.clickToFinishedMs) * 1000 / 98);
        pingPerEcho.push_back(perEcho);
        warm99.push_back(warmClick99);
        warm1.push_back(short_run.warmClickToFinishedMs);
        slope.push_back((click99 - median(mid_runs.click)) * 1000 / 49);
        warmSlope.push_back((warmClick99 - median(mid_runs.warmClick)) * 1000 / 49);
    }
    printFigure("xvfb_run99_click_to_finished_ms", median(run99));
    printFigure("ping99_ms", median(ping99));
    printFigure("xvfb_run99_ratio_ping", medianRatio(run99, ping99));
    printCount("xvfb_run99_drawings", median(drawings99));
    printFigure("xvfb_run1_click_to_finished_ms", median(run1));
    printFigure("xvfb_per_request_us", median(perRequest));
    printFigure("ping_per_echo_us", median(pingPerEcho));
    printFigure("xvfb_per_request_ratio_ping", medianRatio(perRequest, pingPerEcho));
    printFigure("peak_after_run_tool_kib", median(peak));
    printFigure("xvfb_warm_run99_click_to_finished_ms", median(warm99));
    printFigure("xvfb_warm_run99_ratio_ping", medianRatio(warm99, ping99));
    printFigure("xvfb_warm_run1_click_to_finished_ms", median(warm1));
    printFigure("xvfb_slope_us", median(slope));
    printFigure("xvfb_slope_ratio_ping", medianRatio(slope, pingPerEcho));
    const double pooledSlope = (median(all99) - median(all50)) * 1000 / 49;
    printFigure("xvfb_pooled_slope_us", pooledSlope);
    printFigure("xvfb_pooled_slope_ratio_ping", pooledSlope / median(pingPerEcho));
    printFigure("xvfb_warm_slope_us", median(warmSlope));
    printFigure("xvfb_warm_slope_ratio_ping", medianRatio(warmSlope, pingPerEcho));
    // The spread: the lowest and highest ratio of the pairs, beside the median.
    printSpread("xvfb_run99_ratio_ping", run99, ping99);
    printSpread("xvfb_warm_run99_ratio_ping", warm99, ping99);
    printSpread("xvfb_slope_ratio_ping", slope, pingPerEcho);
    printSpread("xvfb_warm_slope_ratio_ping", warmSlope, pingPerEcho);
    printSpread("xvfb_slope_us", slope, std::vector<double>(slope.size(), 1.0));
    return 0;
}

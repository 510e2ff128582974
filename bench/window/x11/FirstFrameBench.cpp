// Start-up, each program beside its references in the same rounds, in turn: under Xvfb,
// from just before the spawn to the first time the window shows its finished frame (the
// pixels it still shows after a quiet spell), for the tool, the four-font floor and a
// minimal Xlib window; headless, the whole process of the tool with a script of one
// "close" beside the floor drawing off screen. Also each one's peak resident size once
// settled. Any failed run fails the whole benchmark: no figure is printed from part of it.
//   tolvan_bench_first_frame ROUNDS TOOL SCRATCH_FOLDER   (DISPLAY names an Xvfb, -br)
#include "bench/net/Figures.h"
#include "bench/net/ProcessTimer.h"
#include "bench/window/x11/FirstFrameTiming.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

bool timeWhole(const Program& program, Samples& samples) {
    const std::int64_t micros = timeWholeProcess(program.argv, program.environment);
    if (micros < 0) {
        std::fprintf(stderr, "%s: the run failed\n", program.name.c_str());
        return false;
    }
    samples.millis.push_back(static_cast<double>(micros) / 1000);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc != 4 || rounds < 1) {
        std::fputs("usage: tolvan_bench_first_frame ROUNDS TOOL SCRATCH_FOLDER\n", stderr);
        return 1;
    }
    const std::string tool = argv[2];
    const std::string closeScript = std::string(argv[3]) + "/close-at-once.txt";
    std::ofstream(closeScript) << "close\n";
    FrameWatch watch;
    if (!watch.connected()) {
        std::fputs("no X display with the DAMAGE extension (is DISPLAY an Xvfb?)\n", stderr);
        return 1;
    }
    const std::vector<Program> onX = {
        {"tool", {tool}, {"TOLVAN_DISPLAY=", "TOLVAN_SCRIPT="}},
        {"floor", {FONT_FLOOR}, {}},
        {"minimal", {MINIMAL_WINDOW}, {}},
    };
    const std::vector<Program> headless = {
        {"tool headless", {tool}, {"TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=" + closeScript}},
        {"floor off screen", {FONT_FLOOR, "--offscreen"}, {}},
    };
    std::map<std::string, Samples> samples;
    for (int round = 0; round < rounds; ++round) {
        // The order turns every round, so that no program always follows the same one.
        for (std::size_t i = 0; i < onX.size(); ++i) {
            const Program& p = onX[(i + round) % onX.size()];
            if (!timeFirstFrame(watch, p, samples[p.name])) {
                return 2;
            }
        }
        for (std::size_t i = 0; i < headless.size(); ++i) {
            const Program& p = headless[(i + round) % headless.size()];
            if (!timeWhole(p, samples[p.name])) {
                return 2;
            }
        }
    }
    const Samples& ours = samples["tool"];
    const Samples& floor = samples["floor"];
    const Samples& minimal = samples["minimal"];
    printFigure("first_frame_tool_ms", median(ours.millis));
    printFigure("first_frame_floor_ms", median(floor.millis));
    printFigure("first_frame_minimal_ms", median(minimal.millis));
    printFigure("first_frame_ratio_floor", medianRatio(ours.millis, floor.millis));
    printFigure("first_frame_ratio_minimal", medianRatio(ours.millis, minimal.millis));
    printCount("frames_before_finished_tool", median(ours.framesBefore));
    printCount("frames_before_finished_floor", median(floor.framesBefore));
    printFigure("peak_start_tool_kib", median(ours.peakKib));
    printFigure("peak_floor_kib", median(floor.peakKib));
    printFigure("peak_start_ratio_floor", medianRatio(ours.peakKib, floor.peakKib));
    printFigure("headless_start_close_tool_ms", median(samples["tool headless"].millis));
    printFigure("headless_floor_offscreen_ms", median(samples["floor off screen"].millis));
    printFigure("headless_ratio_floor",
                medianRatio(samples["tool headless"].millis, samples["floor off screen"].millis));
    printSpread("first_frame_ratio_floor", ours.millis, floor.millis);
    printSpread("headless_ratio_floor", samples["tool headless"].millis,
                samples["floor off screen"].millis);
    return 0;
}

// The timing of one start: the window's first map, then the settle that finds the
// finished frame; the program is stopped once it is measured.
#include "bench/window/x11/FirstFrameTiming.h"

#include "bench/net/ProcessTimer.h"

#include <cstdio>

namespace {

constexpr std::int64_t quietMicros = 300'000;
constexpr std::int64_t runLimitMicros = 15'000'000;
// Start-up presents a few frames: each is read back, so that an unfinished one is seen.
constexpr std::int64_t readEveryDamage = 0;

} // namespace

bool timeFirstFrame(FrameWatch& watch, const Program& program, Samples& samples) {
    watch.expectNewWindow();
    Spawned child = spawnProgram(program.argv, program.environment);
    if (child.pid < 0) {
        return false;
    }
    SettledFrame frame;
    const std::int64_t deadline = child.startMicros + runLimitMicros;
    const bool shown =
        watch.waitForWindow(child.pid, deadline) &&
        watch.settle(child.startMicros, quietMicros, readEveryDamage, deadline, frame);
    const long peak = peakResidentKib(child.pid);
    stopProgram(child.pid);
    if (!shown || peak <= 0) {
        std::fprintf(stderr, "%s: no finished frame (it exited, or took over %lld s)\n",
                     program.name.c_str(), static_cast<long long>(runLimitMicros / 1'000'000));
        return false;
    }
    samples.millis.push_back(static_cast<double>(frame.shownMicros - child.startMicros) / 1000);
    samples.peakKib.push_back(static_cast<double>(peak));
    samples.framesBefore.push_back(frame.framesBefore);
    return true;
}

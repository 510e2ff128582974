// One start of a program under X timed to its finished frame: from just before the spawn
// to the first time its window shows the pixels it still shows after a quiet spell, with
// its peak resident size once settled. Shared by the start-up benchmarks.
#pragma once

#include "bench/window/x11/FrameWatch.h"

#include <string>
#include <vector>

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> environment;
};

struct Samples {
    std::vector<double> millis;
    std::vector<double> peakKib;
    std::vector<double> framesBefore;
};

// False, with the reason on standard error, when no finished frame came.
bool timeFirstFrame(FrameWatch& watch, const Program& program, Samples& samples);

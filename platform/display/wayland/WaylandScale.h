// How many device pixels a handheld pixel gets on a Wayland desktop, from what the
// compositor says: the integer scale of each output the window's surface is on, and the
// fractional scale it prefers for the surface (in 120ths) where it offers one. No
// Wayland calls here: the display feeds in what it heard.
#pragma once

#include <cstdint>
#include <vector>

struct ScaleReport {
    // wl_output.scale of the outputs the surface entered (none yet: empty).
    std::vector<int> enteredOutputScales;
    // wl_output.scale of every output the compositor announced.
    std::vector<int> allOutputScales;
    // The preferred fractional scale in 120ths; 0 when none was sent.
    std::uint32_t preferred120 = 0;
};

// The scale the images should be drawn at: the preferred fractional scale rounded up to a
// whole number when there is one, else the largest scale of the outputs the surface is
// on, else (before it is on any) the largest of all outputs, else 1. Never below 1, never
// above 1000 whatever a compositor sends; the window manager clamps further.
int chooseWaylandScale(const ScaleReport& report);

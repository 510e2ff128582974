// A surface on two outputs is drawn for the denser one: the other only scales it down.
#include "platform/display/wayland/WaylandScale.h"

#include <algorithm>

namespace {

int largest(const std::vector<int>& scales) {
    int best = 0;
    for (int s : scales) {
        best = std::max(best, s);
    }
    return best;
}

} // namespace

int chooseWaylandScale(const ScaleReport& report) {
    if (report.preferred120 > 0) {
        const std::uint64_t whole = (std::uint64_t{report.preferred120} + 119) / 120;
        return static_cast<int>(std::clamp<std::uint64_t>(whole, 1, 1000));
    }
    int scale = largest(report.enteredOutputScales);
    if (scale <= 0) {
        scale = largest(report.allOutputScales);
    }
    return std::clamp(scale, 1, 1000);
}

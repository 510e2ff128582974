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
        return static_cast<int>(std::max<std::uint32_t>(1, (report.preferred120 + 119) / 120));
    }
    int scale = largest(report.enteredOutputScales);
    if (scale <= 0) {
        scale = largest(report.allOutputScales);
    }
    return std::max(scale, 1);
}

// Start-up with and without assistive technology, beside the four-font floor in the same
// rounds: the tool with no session bus at all, with a session bus that has no
// accessibility bus (the question to it is all it costs), and with the accessibility bus
// on (the bridge loaded, started and registered), each to its finished frame under Xvfb.
//   tolvan_bench_access_start ROUNDS TOOL QUIET_BUS ACCESS_BUS [EARLIER_TOOL]
// QUIET_BUS and ACCESS_BUS are session bus addresses; bench/window/x11/access-start.sh
// makes both and runs this. The access module must lie beside TOOL. EARLIER_TOOL, a build
// of the program from before it had the access part, is timed in the same rounds with
// no bus, as the reference for "costs nothing".
#include "bench/net/Figures.h"
#include "bench/window/x11/FirstFrameTiming.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if ((argc != 5 && argc != 6) || rounds < 1) {
        std::fputs("usage: tolvan_bench_access_start ROUNDS TOOL QUIET_BUS ACCESS_BUS "
                   "[EARLIER_TOOL]\n",
                   stderr);
        return 1;
    }
    FrameWatch watch;
    if (!watch.connected()) {
        std::fputs("no X display with the DAMAGE extension (is DISPLAY an Xvfb?)\n", stderr);
        return 1;
    }
    const std::string tool = argv[2];
    const std::vector<std::string> onX = {
        "TOLVAN_DISPLAY=", "TOLVAN_SCRIPT=", "AT_SPI_BUS_ADDRESS="};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), onX.begin(), onX.end());
        return extra;
    };
    const std::vector<std::string> noBus = {"DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR="};
    std::vector<Program> programs = {
        {"no bus", {tool}, with(noBus)},
        {"quiet bus", {tool}, with({std::string("DBUS_SESSION_BUS_ADDRESS=") + argv[3]})},
        {"access on", {tool}, with({std::string("DBUS_SESSION_BUS_ADDRESS=") + argv[4]})},
        {"floor", {FONT_FLOOR}, {}},
    };
    if (argc == 6) {
        programs.push_back({"earlier", {argv[5]}, with(noBus)});
    }
    std::map<std::string, Samples> samples;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const Program& p = programs[(i + round) % programs.size()];
            if (!timeFirstFrame(watch, p, samples[p.name])) {
                return 2;
            }
        }
    }
    const Samples& floor = samples["floor"];
    printFigure("access_floor_ms", median(floor.millis));
    printFigure("access_no_bus_ms", median(samples["no bus"].millis));
    printFigure("access_quiet_bus_ms", median(samples["quiet bus"].millis));
    printFigure("access_on_ms", median(samples["access on"].millis));
    printFigure("access_no_bus_ratio_floor", medianRatio(samples["no bus"].millis, floor.millis));
    printFigure("access_quiet_bus_ratio_floor",
                medianRatio(samples["quiet bus"].millis, floor.millis));
    printFigure("access_on_ratio_floor", medianRatio(samples["access on"].millis, floor.millis));
    if (argc == 6) {
        printFigure("access_earlier_ms", median(samples["earlier"].millis));
        printFigure("access_no_bus_ratio_earlier",
                    medianRatio(samples["no bus"].millis, samples["earlier"].millis));
        printFigure("access_quiet_bus_ratio_earlier",
                    medianRatio(samples["quiet bus"].millis, samples["earlier"].millis));
        printFigure("access_earlier_peak_kib", median(samples["earlier"].peakKib));
    }
    printFigure("access_no_bus_peak_kib", median(samples["no bus"].peakKib));
    printFigure("access_on_peak_kib", median(samples["access on"].peakKib));
    return 0;
}

// The whole process of a headless run of `count` echoes to 127.0.0.1 (start, set the
// host and the count, "Ping", tap the log so that it is saved and checked, close) beside
// the whole process of `ping -c count -i 0 -q 127.0.0.1`, alternately. A run whose log is
// not the complete run fails the benchmark. Needs root for ping -i 0.
//   tolvan_bench_headless_run ROUNDS TOOL COUNT   (TOOL in a folder of its own)
#include "bench/app/RunLog.h"
#include "bench/net/Figures.h"
#include "bench/net/PingReference.h"
#include "bench/net/ProcessTimer.h"
#include "tests/app/ControlSpots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The steps a person takes, in the main window's client coordinates.
void writeScript(const std::string& path, int count) {
    std::ofstream(path) << spot::clickStep(spot::hostX, spot::hostY) // a tap empties it
                        << "type 127.0.0.1\n"
                        << spot::clickStep(spot::countX, spot::countY)
                        << "key End\nkey BackSpace\nkey BackSpace\n"
                        << "type " << count << "\n"
                        << spot::clickStep(spot::pingX, spot::pingY)
                        << spot::clickStep(spot::logX, spot::logY) // the log saves itself
                        << "close\n";
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    const int count = argc > 3 ? std::atoi(argv[3]) : 0;
    if (argc != 4 || rounds < 1 || count < 1 || count > 99) {
        std::fputs("usage: tolvan_bench_headless_run ROUNDS TOOL COUNT(1-99)\n", stderr);
        return 1;
    }
    const std::filesystem::path tool = std::filesystem::absolute(argv[2]);
    const std::string folder = tool.parent_path().string();
    const std::string script = folder + "/headless-run.txt";
    const std::string log = folder + "/PingLog.txt";
    const std::string scratch = folder + "/ping-summary.txt";
    writeScript(script, count);
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        std::filesystem::remove(log);
        const std::int64_t pingFirst = round % 2 ? timePing(count, scratch) : 0;
        const std::int64_t run = timeWholeProcess(
            {tool.string()}, {"TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=" + script});
        const std::int64_t ping = round % 2 ? pingFirst : timePing(count, scratch);
        const std::string why = run < 0 ? "the tool failed" : checkRunLog(log, count);
        if (!why.empty() || ping < 0) {
            std::fprintf(stderr, "headless run of %d: %s\n", count,
                         why.empty() ? "ping failed" : why.c_str());
            return 2;
        }
        ours.push_back(static_cast<double>(run) / 1000);
        theirs.push_back(static_cast<double>(ping) / 1000);
    }
    printFigure("headless_run_tool_ms", median(ours));
    printFigure("headless_run_ping_ms", median(theirs));
    printFigure("headless_run_ratio_ping", medianRatio(ours, theirs));
    printSpread("headless_run_ratio_ping", ours, theirs);
    return 0;
}

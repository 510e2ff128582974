// Runs the system's ping and reads its summary line ("N packets transmitted, N received")
// so that a run that lost echoes, or a ping that could not use -i 0, gives no figure.
#include "bench/net/PingReference.h"

#include "bench/net/ProcessTimer.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

bool everyEchoAnswered(const std::string& summaryFile, int count) {
    std::ifstream in(summaryFile);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch match;
    std::string summary = text.str();
    if (!std::regex_search(summary, match,
                           std::regex(R"((\d+) packets transmitted, (\d+) received)"))) {
        return false;
    }
    return std::stoi(match[1]) == count && std::stoi(match[2]) == count;
}

} // namespace

std::int64_t timePing(int count, const std::string& scratchFile) {
    std::int64_t micros = timeWholeProcess(
        {"ping", "-c", std::to_string(count), "-i", "0", "-q", "127.0.0.1"}, {}, scratchFile);
    if (micros < 0 || !everyEchoAnswered(scratchFile, count)) {
        std::fprintf(stderr,
                     "ping -c %d -i 0 -q 127.0.0.1 failed or lost echoes (root is "
                     "needed for -i 0)\n",
                     count);
        return -1;
    }
    return micros;
}

double pingMicrosPerEcho(const std::string& scratchFile) {
    std::int64_t thousand = timePing(1000, scratchFile);
    std::int64_t one = timePing(1, scratchFile);
    if (thousand < 0 || one < 0) {
        return -1;
    }
    return static_cast<double>(thousand - one) / 999.0;
}

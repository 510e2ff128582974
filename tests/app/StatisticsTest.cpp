// The statistics chain through the real graph with round-trip times that differ: the
// minimum, maximum and sum cells, the average and the Packs line, for a table of runs.
// On loopback every time is 0 or 1 ms, so only scripted times can tell a broken chain.
#include "tests/app/GraphFixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct StatisticsCase {
    const char* what;
    std::vector<std::uint32_t> times;
    const char* timesLine;
};

std::vector<std::uint32_t> oneToNinetyNine() {
    std::vector<std::uint32_t> times(99);
    std::iota(times.begin(), times.end(), 1u);
    return times;
}

TEST(Statistics, RepliesThenPacksAndTimes) {
    const StatisticsCase cases[] = {
        {"one slow reply among equal ones", {5, 5, 9, 5}, " Times: min[5] max[9] avg[6]"},
        {"one request", {7}, " Times: min[7] max[7] avg[7]"},
        {"minimum first", {2, 8, 6}, " Times: min[2] max[8] avg[5]"},
        {"minimum last", {8, 6, 2}, " Times: min[2] max[8] avg[5]"},
        {"a time of 0", {3, 0, 4}, " Times: min[0] max[4] avg[2]"},
        {"99 requests", oneToNinetyNine(), " Times: min[1] max[99] avg[50]"},
    };
    Application& app = sharedGraph();
    for (const StatisticsCase& c : cases) {
        ScriptedEchoes echoes(c.times);
        const std::string count = std::to_string(c.times.size());
        const std::vector<std::string> log = runRequests(app, count);
        EXPECT_EQ(echoes.echoesSent(), static_cast<int>(c.times.size())) << c.what;
        ASSERT_EQ(log.size(), c.times.size() + 2) << c.what;
        EXPECT_EQ(log[0], c.timesLine) << c.what;
        EXPECT_EQ(log[1], " Packs: sent[" + count + "] recieved[" + count + "] lost[0]") << c.what;
        // Newest at the top: the last request's line comes right under the statistics.
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            const std::uint32_t time = c.times[c.times.size() - 1 - i];
            EXPECT_EQ(log[2 + i], " 127.0.0.1: size=32 time=" + std::to_string(time))
                << c.what << ", line " << 2 + i;
        }
    }
}

} // namespace

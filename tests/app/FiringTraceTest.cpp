// TOLVAN_TRACE=1 in the program's environment writes one line per firing to standard
// error. One request with the fake stack must trace the road of a ping in the order it
// is wired: button, start hub, loop, request hub, pinger, reply formatter, log hub, memo.
// Without the variable nothing is traced.
#include "tests/app/ProgramRun.h"

#include "platform/window/WindowServices.h"
#include "tests/net/FakeStack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using namespace spot;

std::vector<std::string> traceLines(const std::string& errors) {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("trace ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

ProgramReport oneRequest(bool traced) {
    return runProgram([traced](HeadlessDisplay& display) {
        if (traced) {
            setenv("TOLVAN_TRACE", "1", 1);
        }
        // The child ends without returning here, so the fake stays for its whole run.
        new FakeStackScope();
        display.click(countX, countY);
        display.key(VK_END);
        display.key(VK_BACK);
        display.type(u"1");
        display.click(hostX, hostY);
        display.type(u"127.0.0.1");
        display.click(pingX, pingY);
    });
}

TEST(FiringTrace, OneRequestIsTracedAlongTheWiredRoadInOrder) {
    const ProgramReport report = oneRequest(true);
    ASSERT_TRUE(report.finished) << report.childErrors;
    ASSERT_EQ(report.logLines.size(), 3u) << report.childErrors;

    const std::vector<std::string> road = {
        "trace pingButton.onClick -> startHub.fireOutputs [0] None",
        "trace startHub.outputs[3] -> requestLoop.loop [0] None",
        "trace requestLoop.onIndex -> requestHub.fireOutputs [0] Integer 0",
        "trace requestHub.outputs[0] -> pinger.ping [0] Integer 0",
        "trace pinger.onReply -> replyText.format [0] String \"127.0.0.1\"",
        "trace replyText.onText -> logHub.fireOutputs [2] String \" 127.0.0.1: size=32 time=3\"",
        "trace logHub.outputs[0] -> logMemo.add [0] String \" 127.0.0.1: size=32 time=3\"",
    };
    const std::vector<std::string> lines = traceLines(report.childErrors);
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < road.size() && line == road[next]) {
            ++next;
        }
    }
    EXPECT_EQ(next, road.size()) << "missing or out of order: "
                                 << (next < road.size() ? road[next] : "") << "\n"
                                 << report.childErrors;
}

TEST(FiringTrace, WithoutTheVariableNothingIsTraced) {
    const ProgramReport report = oneRequest(false);
    ASSERT_TRUE(report.finished) << report.childErrors;
    EXPECT_EQ(report.logLines.size(), 3u);
    EXPECT_TRUE(traceLines(report.childErrors).empty()) << report.childErrors;
}

} // namespace

// The committed picture of the graph can never drift from the code: the DOT that the
// wiring gives now must equal docs/graph.dot, from which docs/graph.svg is rendered.
#include "tests/app/GraphFixture.h"

#include "runtime/LinkNames.h"
#include "tools/graph/GraphDot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string committedDot() {
    std::ifstream in(TOLVAN_SOURCE_DIR "/docs/graph.dot", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GraphPicture, TheCommittedDotIsWhatTheApplicationWires) {
    sharedGraph();
    ASSERT_FALSE(recordedLinks().empty());
    EXPECT_EQ(applicationGraphDot(), committedDot())
        << "the graph changed: rewrite the picture with `cmake --build build --target graph`";
}

TEST(GraphPicture, LinksNameInstancesDataDashed) {
    sharedGraph();
    const std::string dot = applicationGraphDot();
    for (const LinkNames& names : recordedLinks()) {
        EXPECT_NE(dot.find(std::string(names.sourceRole) + " ["), std::string::npos)
            << names.sourceRole;
        EXPECT_NE(dot.find(std::string(names.targetRole) + " ["), std::string::npos)
            << names.targetRole;
    }
    EXPECT_NE(dot.find("pinger -> replyText [label=\"onReply \xE2\x86\x92 format\"];"),
              std::string::npos);
    EXPECT_NE(dot.find("timeSplitter -> pinger [label=\"source \xE2\x86\x92 "
                       "provideRoundTripTime\", style=dashed];"),
              std::string::npos);
}

} // namespace

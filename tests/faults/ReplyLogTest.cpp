// The whole program against a responder in its own namespace whose kernel answers no
// echo: the log shows each reply as the network sent it (the replying node's address, the
// data bytes it echoed), counts every request answered and no duplicate.
#include "tests/faults/FaultHarness.h"
#include "tests/net/EchoResponder.h"
#include "tests/net/NamespaceChild.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

TEST(ReplyLog, LoggedWithAddressAndSize) {
    struct Case {
        const char* name;
        ReplyShape shape;
        const char* line;
    };
    const Case cases[] = {
        {"half the data", ReplyShape::FirstHalf, R"( 127\.0\.0\.1: size=16 time=\d+)"},
        {"altered data", ReplyShape::Altered, R"( 127\.0\.0\.1: size=32 time=\d+)"},
        {"another address", ReplyShape::FromSecondLoopback, R"( 127\.0\.0\.2: size=32 time=\d+)"},
    };
    for (const Case& c : cases) {
        ProgramReport report = runProgram([&](HeadlessDisplay& display) {
            NamespaceSetup setup;
            setup.ignoreEchoes = true;
            std::string whyNot;
            if (!enterNamespace(setup, &whyNot)) {
                refuseInChild(display, whyNot);
                return;
            }
            // Answers while the program runs after this returns; it ends with the child.
            static std::unique_ptr<EchoResponder> responder;
            responder = std::make_unique<EchoResponder>(c.shape, 4);
            if (!responder->ready()) {
                refuseInChild(display, "no raw socket for the responder (needs CAP_NET_RAW)");
                return;
            }
            typeHost(display, u"127.0.0.1");
            display.click(spot::pingX, spot::pingY);
        });
        if (!skipReason(report).empty()) {
            GTEST_SKIP() << skipReason(report);
        }
        ASSERT_TRUE(report.finished) << report.childErrors;
        ASSERT_EQ(report.logLines.size(), 6u) << c.name;
        EXPECT_EQ(report.logLines[1], " Packs: sent[4] recieved[4] lost[0]") << c.name;
        for (std::size_t i = 2; i < 6; ++i) {
            EXPECT_TRUE(std::regex_match(report.logLines[i], std::regex(c.line)))
                << c.name << ": " << report.logLines[i];
        }
    }
}

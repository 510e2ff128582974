// Replies as real networks send them, from a responder in the test's own namespace whose
// kernel answers no echo: half the data echoed, data altered on the way, a reply from
// another address, and a duplicate of every reply arriving while the next request is in
// flight. Each run goes through the ping element, whose reply text and reply size are
// what the log shows, on both kinds of socket; and once beside the system's ping against
// the same responder, whose verdict must match ours.
#include "net/PingElement.h"
#include "platform/sockets/Winsock.h"
#include "tests/net/EchoResponder.h"
#include "tests/net/ElementProbe.h"
#include "tests/net/NamespaceChild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int requests = 4;

struct ShapeRun {
    int startup = -1;
    bool responderReady = false;
    int errors = 0;
    int replies = 0;
    char address[requests][16] = {};
    int replySize[requests] = {};
    int roundTripTime[requests] = {};
};

ShapeRun pingResponder(ReplyShape shape) {
    ShapeRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    EchoResponder responder(shape, requests);
    run.responderReady = responder.ready();
    if (run.startup != 0 || !run.responderReady) {
        return run;
    }
    LiveDispatch live;
    PingElement element;
    element.dataSize = 32;
    ElementProbe probe;
    probe.wire(element, false);
    for (int i = 0; i < requests; ++i) {
        DataValue host = makeString(u"127.0.0.1");
        std::size_t before = probe.replies.size();
        PingElement::ping(&element, &host, 0);
        if (probe.replies.size() > before) {
            std::u16string text = probe.replies.back();
            std::snprintf(run.address[i], sizeof run.address[i], "%s",
                          std::string(text.begin(), text.end()).c_str());
            run.replySize[i] = element.replySize;
            run.roundTripTime[i] = element.roundTripTime;
        }
    }
    run.errors = static_cast<int>(probe.errors.size());
    run.replies = static_cast<int>(probe.replies.size());
    return run;
}

struct Shape {
    const char* name;
    ReplyShape shape;
    const char* address;
    int replySize;
};

const Shape shapes[] = {
    {"half the data", ReplyShape::FirstHalf, "127.0.0.1", 16},
    {"altered data", ReplyShape::Altered, "127.0.0.1", 32},
    {"another address", ReplyShape::FromSecondLoopback, "127.0.0.2", 32},
    {"whole", ReplyShape::Whole, "127.0.0.1", 32},
};

NamespaceSetup silentNamespace(bool datagram) {
    NamespaceSetup setup;
    setup.pingGroupOpen = datagram;
    setup.ignoreEchoes = true; // only the responder answers
    return setup;
}

class ReplyKinds : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(ReplyKinds, EachCountsOnceAsItCame) {
    for (const Shape& s : shapes) {
        ShapeRun run;
        ChildStatus status =
            inNamespace(silentNamespace(GetParam()), run, [&] { return pingResponder(s.shape); });
        SKIP_UNLESS_RAN(status);
        if (run.startup != 0) {
            GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
        }
        ASSERT_TRUE(run.responderReady) << "no raw socket for the responder";
        EXPECT_EQ(run.errors, 0) << s.name;
        ASSERT_EQ(run.replies, requests) << s.name;
        for (int i = 0; i < requests; ++i) {
            EXPECT_STREQ(run.address[i], s.address) << s.name << ", reply " << i;
            EXPECT_EQ(run.replySize[i], s.replySize) << s.name << ", reply " << i;
            // The previous reply's duplicate came first; taken for this one, it would have
            // made the round trip shorter than the responder's pause.
            EXPECT_GE(run.roundTripTime[i], responderDelayMs) << s.name << ", reply " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Socket, ReplyKinds, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Datagram") : std::string("Raw");
                         });

namespace {

struct ReferenceRun {
    bool ran = false;
    bool responderReady = false;
    int transmitted = -1;
    int received = -1;
    int duplicates = 0;
    bool truncated = false;
    bool wrongData = false;
    bool differentAddress = false;
    char summary[160] = {};
};

// The system's ping, four requests of 32 data bytes, against the same responder.
ReferenceRun referencePing(ReplyShape shape) {
    ReferenceRun run;
    EchoResponder responder(shape, requests);
    run.responderReady = responder.ready();
    if (!run.responderReady) {
        return run;
    }
    FILE* out = popen("ping -n -c 4 -i 0.2 -s 32 -W 2 127.0.0.1 2>&1", "r");
    if (out == nullptr) {
        return run;
    }
    char line[160];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        std::string text = line;
        run.truncated = run.truncated || text.find("(truncated)") != std::string::npos;
        run.wrongData = run.wrongData || text.find("wrong data byte") != std::string::npos;
        run.differentAddress =
            run.differentAddress || text.find("DIFFERENT ADDRESS") != std::string::npos;
        if (std::sscanf(line, "%d packets transmitted, %d received, +%d duplicates",
                        &run.transmitted, &run.received, &run.duplicates) >= 2) {
            std::snprintf(run.summary, sizeof run.summary, "%s", line);
        }
    }
    run.ran = pclose(out) != -1 && run.transmitted >= 0;
    return run;
}

} // namespace

TEST(ReplyKinds, TheSystemsPingCountsTheSameRepliesAsWeDo) {
    for (const Shape& s : shapes) {
        ReferenceRun reference;
        ChildStatus status =
            inNamespace(silentNamespace(false), reference, [&] { return referencePing(s.shape); });
        SKIP_UNLESS_RAN(status);
        if (!reference.responderReady) {
            GTEST_SKIP() << "no raw socket for the responder";
        }
        if (!reference.ran) {
            GTEST_SKIP() << "the system's ping cannot run here";
        }
        ShapeRun ours;
        status = inNamespace(silentNamespace(false), ours, [&] { return pingResponder(s.shape); });
        SKIP_UNLESS_RAN(status);
        std::printf("%-16s ping: %d of %d received, +%d duplicates%s%s%s | tolvan: %d of %d, "
                    "size=%d from %s\n",
                    s.name, reference.received, reference.transmitted, reference.duplicates,
                    reference.truncated ? ", (truncated)" : "",
                    reference.wrongData ? ", wrong data byte" : "",
                    reference.differentAddress ? ", (DIFFERENT ADDRESS!)" : "", ours.replies,
                    requests, ours.replySize[0], ours.address[0]);
        EXPECT_EQ(reference.received, requests) << s.name << ": " << reference.summary;
        EXPECT_EQ(ours.replies, reference.received) << s.name;
        EXPECT_EQ(reference.truncated, s.shape == ReplyShape::FirstHalf) << s.name;
        EXPECT_EQ(reference.differentAddress, s.shape == ReplyShape::FromSecondLoopback) << s.name;
    }
}

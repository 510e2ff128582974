// Real echoes over real ICMP sockets, each in a forked child and, where it matters, in
// a network namespace the test creates: loopback through the raw and the datagram
// socket, a timeout, an unreachable route, foreign echo traffic beside ours, and a
// start-up without permission. Traffic goes to 127.0.0.1 and to an address that only
// exists as an unreachable route inside the test's own namespace.
#include "net/EchoRoutine.h"
#include "net/PingElement.h"
#include "platform/core/CoreServices.h"
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"
#include "tests/net/ElementProbe.h"
#include "tests/net/NamespaceChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct PingRun {
    int startup = -1;
    IcmpSocketKind kind = IcmpSocketKind::None;
    int errors = 0;
    int firstError = 0;
    int replies = 0;
    bool repliesFromLoopback = false;
    int replySize = -1;
    int roundTripTime = -1;
    long elapsedMs = 0;
    DWORD lastError = 0;
};

// Pings each host once through the element and the real stack.
PingRun pingHosts(std::initializer_list<const char16_t*> hosts) {
    PingRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    run.kind = currentIcmpSocketKind();
    LiveDispatch live;
    PingElement element;
    element.dataSize = 32;
    ElementProbe probe;
    probe.wire(element, false);
    auto start = Clock::now();
    for (const char16_t* host : hosts) {
        DataValue value = makeString(host);
        PingElement::ping(&element, &value, 0);
    }
    run.lastError = GetLastError();
    run.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    run.errors = static_cast<int>(probe.errors.size());
    run.firstError = probe.errors.empty() ? 0 : probe.errors[0];
    run.replies = static_cast<int>(probe.replies.size());
    run.repliesFromLoopback = !probe.replies.empty();
    for (const std::u16string& text : probe.replies) {
        run.repliesFromLoopback = run.repliesFromLoopback && text == u"127.0.0.1";
    }
    run.replySize = element.replySize;
    run.roundTripTime = element.roundTripTime;
    return run;
}

void expectLoopbackReplies(const PingRun& run) {
    EXPECT_EQ(run.errors, 0) << "first error " << run.firstError;
    EXPECT_EQ(run.replies, 2);
    EXPECT_TRUE(run.repliesFromLoopback);
    EXPECT_EQ(run.replySize, 32);
    EXPECT_GE(run.roundTripTime, 0);
    EXPECT_LT(run.roundTripTime, 1000);
}

NamespaceSetup freshNamespace(bool datagram) {
    NamespaceSetup setup;
    setup.pingGroupOpen = datagram;
    return setup;
}

} // namespace

TEST(LoopbackEcho, InTheTestsOwnNamespace) {
    NamespaceSetup same;
    same.fresh = false;
    PingRun run;
    ChildStatus status = inNamespace(same, run, [] {
        return pingHosts({u"127.0.0.1", u"localhost"});
    });
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened here (start-up error " << run.startup << ")";
    }
    expectLoopbackReplies(run);
}

TEST(LoopbackEcho, ThroughTheRawSocket) {
    PingRun run;
    ChildStatus status = inNamespace(freshNamespace(false), run, [] {
        return pingHosts({u"127.0.0.1", u"localhost"});
    });
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "neither root nor CAP_NET_RAW in the namespace";
    }
    EXPECT_EQ(run.kind, IcmpSocketKind::Raw);
    expectLoopbackReplies(run);
}

TEST(LoopbackEcho, ThroughTheDatagramSocket) {
    PingRun run;
    ChildStatus status = inNamespace(freshNamespace(true), run, [] {
        return pingHosts({u"127.0.0.1", u"localhost"});
    });
    SKIP_UNLESS_RAN(status);
    ASSERT_EQ(run.startup, 0);
    EXPECT_EQ(run.kind, IcmpSocketKind::Datagram);
    expectLoopbackReplies(run);
}

class EchoBySocket : public ::testing::TestWithParam<bool> {};

TEST_P(EchoBySocket, UnansweredTimesOutAt5s) {
    NamespaceSetup setup = freshNamespace(GetParam());
    setup.ignoreEchoes = true;
    PingRun run;
    ChildStatus status = inNamespace(setup, run, [] { return pingHosts({u"127.0.0.1"}); });
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
    }
    EXPECT_EQ(run.firstError, 3);
    EXPECT_EQ(run.replies, 0);
    EXPECT_EQ(run.lastError, IP_REQ_TIMED_OUT);
    EXPECT_GE(run.elapsedMs, 4990);
    EXPECT_LT(run.elapsedMs, 6000);
    EXPECT_EQ(run.roundTripTime, 0);
}

TEST_P(EchoBySocket, NoRouteFailsAtOnce) {
    NamespaceSetup setup = freshNamespace(GetParam());
    setup.unreachable = "192.0.2.1";
    PingRun run;
    ChildStatus status = inNamespace(setup, run, [] { return pingHosts({u"192.0.2.1"}); });
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
    }
    EXPECT_EQ(run.firstError, 3);
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(run.replies, 0);
    EXPECT_EQ(run.lastError, DWORD(WSAEHOSTUNREACH));
    EXPECT_LT(run.elapsedMs, 1000);
}

TEST_P(EchoBySocket, ZeroIsAnsweredHere) {
    PingRun run;
    ChildStatus status = inNamespace(freshNamespace(GetParam()), run, [] {
        return pingHosts({u"0", u"0.0.0.0"});
    });
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
    }
    expectLoopbackReplies(run);
}

namespace {

struct ErrorRun {
    int startup = -1;
    std::uint16_t count = 99;
    DWORD lastError = 0;
    std::uint32_t status = 0;
    std::uint32_t reporter = 0;
    long elapsedMs = 0;
    std::uint16_t countAfter = 99;
};

// An echo with a TTL of 1 to the address behind the hop: the hop's "time exceeded",
// which quotes our request, must come back as the status, never as a reply.
ErrorRun echoWithTtlOne() {
    ErrorRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    std::uint8_t payload[32] = {};
    alignas(8) std::uint8_t reply[sizeof(EchoReply) + 32];
    EchoOptions options{1, 0, 0, 0, nullptr};
    std::uint32_t beyond = 0x0200090A; // 10.9.0.2
    auto start = Clock::now();
    run.count = sendEcho(1, beyond, payload, 32, &options, reply, sizeof reply, 3000);
    run.lastError = GetLastError();
    run.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    const auto* record = reinterpret_cast<const EchoReply*>(reply);
    run.status = record->status;
    run.reporter = record->address;
    // The option was for that echo alone: the next one to loopback is answered.
    run.countAfter = sendEcho(1, 0x0100007F, payload, 32, nullptr, reply, sizeof reply, 3000);
    return run;
}

} // namespace

TEST_P(EchoBySocket, ErrorIsStatusNotReply) {
    NamespaceSetup setup = freshNamespace(GetParam());
    setup.forwardingHop = true;
    ErrorRun run;
    ChildStatus status = inNamespace(setup, run, echoWithTtlOne);
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
    }
    EXPECT_EQ(run.count, 0);
    EXPECT_EQ(run.lastError, IP_TTL_EXPIRED_TRANSIT);
    EXPECT_EQ(run.status, IP_TTL_EXPIRED_TRANSIT);
    EXPECT_EQ(run.reporter, 0x0100090Au); // 10.9.0.1
    EXPECT_LT(run.elapsedMs, 1000);
    EXPECT_EQ(run.countAfter, 1);
}

namespace {

struct TrafficRun {
    int startup = -1;
    bool loadRan = false;
    int echoes = 0;
    int ours = 0;
    int wrong = 0;
};

// Starts the system's ping as a load generator, its output discarded. -1 on failure.
pid_t startLoad(std::initializer_list<const char*> arguments) {
    std::vector<char*> argv{const_cast<char*>("ping")};
    for (const char* argument : arguments) {
        argv.push_back(const_cast<char*>(argument));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t load = -1;
    if (posix_spawnp(&load, "ping", &actions, nullptr, argv.data(), environ) != 0) {
        load = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return load;
}

// True when the load was still running; it is ended either way.
bool stopLoad(pid_t load) {
    int status = 0;
    bool running = waitpid(load, &status, WNOHANG) == 0;
    kill(load, SIGTERM);
    waitpid(load, &status, 0);
    return running;
}

// One echo whose payload names its call, so that a reply to anyone else's request
// (or to one of our earlier ones) cannot pass for it.
bool echoIsOurs(int call) {
    std::uint8_t payload[32];
    for (int i = 0; i < 32; ++i) {
        payload[i] = static_cast<std::uint8_t>(call * 7 + i);
    }
    alignas(8) std::uint8_t reply[sizeof(EchoReply) + 32];
    std::uint16_t count =
        sendEcho(openEchoHandle(), 0x0100007F, payload, 32, nullptr, reply, sizeof reply, 1000);
    const auto* record = reinterpret_cast<const EchoReply*>(reply);
    return count == 1 && record->address == 0x0100007F && record->status == 0 &&
           record->dataSize == 32 && std::memcmp(record->data, payload, 32) == 0;
}

TrafficRun echoBesideLoad() {
    TrafficRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    pid_t load = startLoad({"-q", "-i", "0.002", "-c", "3000", "127.0.0.1"});
    if (run.startup != 0 || load < 0) {
        return run;
    }
    usleep(100000); // let the load get going
    for (int call = 0; call < 400; ++call) {
        ++run.echoes;
        (echoIsOurs(call) ? run.ours : run.wrong) += 1;
        usleep(1000); // the load's replies pile up meanwhile, to be read past next time
    }
    run.loadRan = stopLoad(load);
    return run;
}

} // namespace

TEST_P(EchoBySocket, ForeignEchoesIgnored) {
    TrafficRun run;
    ChildStatus status = inNamespace(freshNamespace(GetParam()), run, echoBesideLoad);
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
    }
    ASSERT_TRUE(run.loadRan) << "the ping load did not run beside our echoes";
    EXPECT_EQ(run.echoes, 400);
    EXPECT_EQ(run.ours, 400);
    EXPECT_EQ(run.wrong, 0);
}

namespace {

struct DeadlineRun {
    int startup = -1;
    bool loadRan = false;
    int timedOut = 0;
    long shortestMs = 1000000;
    long longestMs = 0;
};

// Unanswered echoes to loopback while a load provokes a stream of "time exceeded"
// errors that quote someone else's requests.
DeadlineRun waitAmidForeignErrors() {
    DeadlineRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    pid_t load = startLoad({"-q", "-t", "1", "-i", "0.002", "-c", "2000", BeyondHopAddress});
    if (run.startup != 0 || load < 0) {
        return run;
    }
    usleep(100000);
    std::uint8_t payload[32] = {};
    alignas(8) std::uint8_t reply[sizeof(EchoReply) + 32];
    for (int i = 0; i < 3; ++i) {
        auto start = Clock::now();
        std::uint16_t count =
            sendEcho(1, 0x0100007F, payload, 32, nullptr, reply, sizeof reply, 300);
        long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        run.timedOut += count == 0 && GetLastError() == IP_REQ_TIMED_OUT;
        run.shortestMs = std::min(run.shortestMs, ms);
        run.longestMs = std::max(run.longestMs, ms);
    }
    run.loadRan = stopLoad(load);
    return run;
}

} // namespace

TEST_P(EchoBySocket, ForeignErrorsKeepWait) {
    NamespaceSetup setup = freshNamespace(GetParam());
    setup.ignoreEchoes = true;
    setup.forwardingHop = true;
    DeadlineRun run;
    ChildStatus status = inNamespace(setup, run, waitAmidForeignErrors);
    SKIP_UNLESS_RAN(status);
    if (run.startup != 0) {
        GTEST_SKIP() << "no ICMP socket may be opened in the namespace";
    }
    ASSERT_TRUE(run.loadRan) << "the ping load did not run beside our echoes";
    EXPECT_EQ(run.timedOut, 3);
    EXPECT_GE(run.shortestMs, 299);
    // A wait that foreign packets restarted would last as long as the load does (about
    // four seconds); the bound leaves room for a loaded two-core machine.
    EXPECT_LT(run.longestMs, 1000);
}

INSTANTIATE_TEST_SUITE_P(Socket, EchoBySocket, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Datagram") : std::string("Raw");
                         });

TEST(LoopbackEcho, StartupWithoutPermissionFiresCode1) {
    NamespaceSetup setup;
    setup.dropRawCapability = true;
    PingRun run;
    ChildStatus status = inNamespace(setup, run, [] { return pingHosts({u"127.0.0.1"}); });
    SKIP_UNLESS_RAN(status);
    if (run.startup == 0) {
        GTEST_SKIP() << "an ICMP socket could still be opened without CAP_NET_RAW";
    }
    EXPECT_EQ(run.startup, WSAEACCES);
    EXPECT_EQ(run.firstError, 1);
    EXPECT_EQ(run.replies, 0);
}

// Foreign and forged ICMP traffic against both kinds of socket, each case in a network
// namespace of its own: a queue filled while the tool is idle, a flood during a run, a
// flood of errors during an unanswered wait, a stale error left from an earlier echo,
// and forged replies to the request in flight. Every packet goes to 127.0.0.1.
#include "net/EchoRoutine.h"
#include "platform/core/CoreServices.h"
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"
#include "tests/net/IcmpForger.h"
#include "tests/net/NamespaceChild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct EchoResult {
    std::uint16_t count = 99;
    DWORD lastError = 0;
    std::uint32_t address = 0;
    std::uint16_t dataSize = 0;
    bool dataOurs = false;
    long elapsedMs = 0;

    bool answered() const { return count == 1 && address == loopbackAddress && dataOurs; }
};

EchoResult taggedEcho(int call, std::uint32_t timeoutMs) {
    Bytes data = taggedData(call);
    alignas(8) std::uint8_t reply[sizeof(EchoReply) + 64];
    EchoResult result;
    auto start = Clock::now();
    result.count = sendEcho(openEchoHandle(), loopbackAddress, data.data(), 32, nullptr, reply,
                            sizeof reply, timeoutMs);
    result.elapsedMs = msSince(start);
    result.lastError = GetLastError();
    const auto* record = reinterpret_cast<const EchoReply*>(reply);
    result.address = record->address;
    result.dataSize = record->dataSize;
    result.dataOurs = result.count == 1 && record->dataSize == 32 &&
                      std::memcmp(record->data, data.data(), 32) == 0;
    return result;
}

// Data no request of ours ever carries.
const Bytes forgedData(32, 0xEE);

// The first echo of a run, with the identifier and sequence its request carried: our own
// identifier on a raw socket, the kernel's on a datagram one.
struct FirstEcho {
    EchoResult result;
    SniffedRequest request;
};

FirstEcho firstEcho() {
    RequestSniffer sniffer;
    FirstEcho first;
    first.result = taggedEcho(0, 1000);
    first.request = sniffer.next(taggedData(0), 1000);
    return first;
}

// Replies with foreign identifiers, late replies with ours to requests before the first
// (so never to one in flight), and errors about other programs' requests; the datagram
// socket sees only the second kind.
void forgeMixed(IcmpForger& forger, const SniffedRequest& first, int i) {
    std::uint16_t ours = first.identifier;
    switch (i % 3) {
    case 0:
        forger.reply(static_cast<std::uint16_t>(ours ^ 0x5A5A), static_cast<std::uint16_t>(i),
                     forgedData);
        break;
    case 1:
        forger.reply(ours, static_cast<std::uint16_t>(first.sequence - 1 - i % 30000), forgedData);
        break;
    default:
        forger.unreachable(static_cast<std::uint16_t>(ours ^ 0x0101),
                           static_cast<std::uint16_t>(i));
        break;
    }
}

struct FloodRun {
    int startup = -1;
    bool forgerReady = false;
    bool floodLasted = false;
    int echoes = 0;
    int answered = 0;
    EchoResult firstMiss;
};

void count(FloodRun& run, const EchoResult& result) {
    ++run.echoes;
    if (result.answered()) {
        ++run.answered;
    } else if (run.echoes - run.answered == 1) {
        run.firstMiss = result;
    }
}

FloodRun idleFloodThenEchoes() {
    FloodRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    if (run.startup != 0) {
        return run;
    }
    FirstEcho first = firstEcho();
    count(run, first.result);
    {
        IcmpForger forger;
        run.forgerReady = forger.ready() && first.request.seen;
        for (int i = 0; i < 1800 && run.forgerReady; ++i) {
            forgeMixed(forger, first.request, i);
        }
    }
    run.floodLasted = true;
    usleep(50000); // all of it delivered, as if the window had sat idle
    for (int call = 1; call <= 3; ++call) {
        count(run, taggedEcho(call, 1000));
    }
    return run;
}

// pauseMicros: the interface's work between two requests; none in a tight run on
// loopback, where each request follows the last answer by microseconds.
FloodRun floodDuringARun(int pauseMicros) {
    FloodRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    if (run.startup != 0) {
        return run;
    }
    FirstEcho first = firstEcho();
    count(run, first.result);
    SniffedRequest request = first.request;
    ForgerProcess flood([request](IcmpForger& forger) {
        auto end = Clock::now() + std::chrono::seconds(4);
        for (int i = 0; Clock::now() < end; ++i) {
            forgeMixed(forger, request, i);
        }
    });
    run.forgerReady = flood.started() && request.seen;
    usleep(20000);
    for (int call = 1; call <= 99; ++call) {
        count(run, taggedEcho(call, 1000));
        if (pauseMicros > 0) {
            usleep(static_cast<useconds_t>(pauseMicros));
        }
    }
    run.floodLasted = flood.running();
    return run;
}

#define SKIP_WITHOUT_SOCKETS(run)                                                                  \
    do {                                                                                           \
        if ((run).startup != 0) {                                                                  \
            GTEST_SKIP() << "no ICMP socket may be opened in the namespace";                       \
        }                                                                                          \
        ASSERT_TRUE((run).forgerReady) << "no raw socket to forge packets with";                   \
    } while (0)

class IcmpFlood : public ::testing::TestWithParam<bool> {
  protected:
    NamespaceSetup setup() const {
        NamespaceSetup s;
        s.pingGroupOpen = GetParam();
        return s;
    }
};

void expectAllAnswered(const FloodRun& run, int echoes) {
    EXPECT_TRUE(run.floodLasted) << "the flood ended before the echoes did";
    EXPECT_EQ(run.echoes, echoes);
    EXPECT_EQ(run.answered, echoes)
        << "first miss: count " << run.firstMiss.count << ", last error " << run.firstMiss.lastError
        << ", after " << run.firstMiss.elapsedMs << " ms";
}

} // namespace

TEST_P(IcmpFlood, IdleTrafficSparesNext) {
    FloodRun run;
    ChildStatus status = inNamespace(setup(), run, idleFloodThenEchoes);
    SKIP_UNLESS_RAN(status);
    SKIP_WITHOUT_SOCKETS(run);
    expectAllAnswered(run, 4);
}

TEST_P(IcmpFlood, FloodInRunAllAnswered) {
    for (int pauseMicros : {5000, 0}) {
        SCOPED_TRACE(pauseMicros);
        FloodRun run;
        ChildStatus status = inNamespace(setup(), run, [pauseMicros] {
            return floodDuringARun(pauseMicros);
        });
        SKIP_UNLESS_RAN(status);
        SKIP_WITHOUT_SOCKETS(run);
        expectAllAnswered(run, 100);
    }
}

namespace {

struct DeadlineRun {
    int startup = -1;
    bool forgerReady = false;
    bool floodLasted = false;
    long errorsSent = 0;
    EchoResult echo;
};

// Enough forgers that their errors arrive faster than one reader takes them.
constexpr int errorForgers = 8;

// Once our request is out, errors quoting requests that carry our identifier but another
// sequence, all the others in turn. (A flood already running before the send would only
// test the send.)
void floodErrorsOnceSent(IcmpForger& forger, int ready, std::atomic<long>* sent) {
    RequestSniffer sniffer;
    char byte = sniffer.ready() ? 1 : 0;
    (void)!write(ready, &byte, 1);
    SniffedRequest request = sniffer.next(taggedData(1), 3000);
    auto end = Clock::now() + std::chrono::seconds(4);
    for (int i = 0; request.seen && Clock::now() < end; ++i) {
        forger.unreachable(request.identifier,
                           static_cast<std::uint16_t>(request.sequence + 1 + i % 65535));
        sent->fetch_add(1, std::memory_order_relaxed);
    }
}

bool forgersReady(int ready, int forgers) {
    for (int i = 0; i < forgers; ++i) {
        pollfd watch{ready, POLLIN, 0};
        char byte = 0;
        if (poll(&watch, 1, 5000) != 1 || read(ready, &byte, 1) != 1 || byte != 1) {
            return false;
        }
    }
    return true;
}

DeadlineRun waitUnderAnErrorFlood() {
    DeadlineRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    int ready[2];
    void* shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (run.startup != 0 || pipe(ready) != 0 || shared == MAP_FAILED) {
        return run;
    }
    auto* sent = new (shared) std::atomic<long>(0);
    std::vector<std::unique_ptr<ForgerProcess>> forgers;
    for (int i = 0; i < errorForgers; ++i) {
        forgers.push_back(std::make_unique<ForgerProcess>(
            [&](IcmpForger& forger) { floodErrorsOnceSent(forger, ready[1], sent); }));
    }
    run.forgerReady = forgersReady(ready[0], errorForgers);
    if (run.forgerReady) {
        run.echo = taggedEcho(1, 1000);
    }
    run.floodLasted = forgers.front()->running();
    run.errorsSent = sent->load();
    return run;
}

} // namespace

TEST_P(IcmpFlood, ErrorFloodKeepsDeadline) {
    NamespaceSetup s = setup();
    s.ignoreEchoes = true;
    DeadlineRun run;
    ChildStatus status = inNamespace(s, run, waitUnderAnErrorFlood);
    SKIP_UNLESS_RAN(status);
    SKIP_WITHOUT_SOCKETS(run);
    EXPECT_TRUE(run.floodLasted) << "the flood ended before the echo did";
    EXPECT_GT(run.errorsSent, 10000);
    EXPECT_EQ(run.echo.count, 0);
    EXPECT_EQ(run.echo.lastError, IP_REQ_TIMED_OUT);
    EXPECT_GE(run.echo.elapsedMs, 999);
    // A wait that read errors until they stopped would last as long as the flood.
    EXPECT_LT(run.echo.elapsedMs, 1800);
}

namespace {

struct StaleErrorRun {
    int startup = -1;
    bool forgerReady = false;
    bool requestSeen = false;
    EchoResult first;
    EchoResult second;
};

// An error about the first echo, which was answered already, arrives before the second.
StaleErrorRun staleErrorBeforeAnEcho() {
    StaleErrorRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    RequestSniffer sniffer;
    IcmpForger forger;
    run.forgerReady = sniffer.ready() && forger.ready();
    if (run.startup != 0 || !run.forgerReady) {
        return run;
    }
    run.first = taggedEcho(1, 1000);
    SniffedRequest request = sniffer.next(taggedData(1), 1000);
    run.requestSeen = request.seen;
    forger.unreachable(request.identifier, request.sequence);
    usleep(20000);
    run.second = taggedEcho(2, 1000);
    return run;
}

} // namespace

TEST_P(IcmpFlood, OldErrorSparesTheNext) {
    StaleErrorRun run;
    ChildStatus status = inNamespace(setup(), run, staleErrorBeforeAnEcho);
    SKIP_UNLESS_RAN(status);
    SKIP_WITHOUT_SOCKETS(run);
    ASSERT_TRUE(run.requestSeen);
    EXPECT_TRUE(run.first.answered());
    EXPECT_TRUE(run.second.answered())
        << "count " << run.second.count << ", last error " << run.second.lastError;
}

namespace {

struct ForgedReplyRun {
    int startup = -1;
    bool forgerReady = false;
    EchoResult echo;
};

// Answers our request, once the sniffer has seen it, with every near miss and then,
// later, with the right reply. Another source, fewer bytes or other data would still be
// the reply (ReplyKindsTest); what misses is the identifier, the sequence, the type, a
// checksum that fails (the kernel drops it for a datagram socket) and an error that
// quotes another request.
void forgeNearMisses(IcmpForger& forger, int ready) {
    RequestSniffer sniffer;
    char byte = sniffer.ready() ? 1 : 0;
    (void)!write(ready, &byte, 1);
    SniffedRequest r = sniffer.next(taggedData(5), 3000);
    if (!r.seen) {
        return;
    }
    auto next = static_cast<std::uint16_t>(r.sequence + 1);
    auto previous = static_cast<std::uint16_t>(r.sequence - 1);
    forger.reply(static_cast<std::uint16_t>(r.identifier + 1), r.sequence, r.data);
    forger.reply(r.identifier, next, r.data);
    forger.reply(r.identifier, previous, r.data);
    forger.send(icmpMessage({14, 0, r.identifier, r.sequence, r.data})); // a timestamp reply
    forger.send(icmpMessage({0, 0, r.identifier, r.sequence, r.data}), false);
    forger.unreachable(r.identifier, next);
    forger.unreachable(static_cast<std::uint16_t>(r.identifier ^ 0x8000), r.sequence);
    usleep(200000);
    forger.reply(r.identifier, r.sequence, r.data);
}

ForgedReplyRun echoAmidForgedReplies() {
    ForgedReplyRun run;
    WSADATA data;
    run.startup = WSAStartup(0x0101, &data);
    int ready[2];
    if (run.startup != 0 || pipe(ready) != 0) {
        return run;
    }
    ForgerProcess forger([&](IcmpForger& f) { forgeNearMisses(f, ready[1]); });
    pollfd watch{ready[0], POLLIN, 0};
    char byte = 0;
    run.forgerReady = poll(&watch, 1, 5000) == 1 && read(ready[0], &byte, 1) == 1 && byte == 1;
    if (run.forgerReady) {
        run.echo = taggedEcho(5, 3000);
    }
    return run;
}

} // namespace

TEST_P(IcmpFlood, ForgedRepliesNotTaken) {
    NamespaceSetup s = setup();
    s.ignoreEchoes = true; // only the forger answers
    ForgedReplyRun run;
    ChildStatus status = inNamespace(s, run, echoAmidForgedReplies);
    SKIP_UNLESS_RAN(status);
    SKIP_WITHOUT_SOCKETS(run);
    EXPECT_EQ(run.echo.count, 1) << "last error " << run.echo.lastError;
    EXPECT_EQ(run.echo.address, loopbackAddress);
    EXPECT_EQ(run.echo.dataSize, 32);
    EXPECT_TRUE(run.echo.dataOurs);
    EXPECT_GE(run.echo.elapsedMs, 190) << "a near miss was taken for the reply";
}

INSTANTIATE_TEST_SUITE_P(Socket, IcmpFlood, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Datagram") : std::string("Raw");
                         });

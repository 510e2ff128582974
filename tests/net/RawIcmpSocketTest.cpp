// The raw ICMP socket itself, in a namespace of the test's own: which forged packets its
// kernel filters let into the queue, and how its identifiers and first sequence numbers
// vary from one socket to the next.
#include "platform/sockets/IcmpSocket.h"
#include "tests/net/IcmpForger.h"
#include "tests/net/NamespaceChild.h"
#include "tests/platform/sockets/PacketBuilder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int tagCount = 8;

struct FilterRun {
    bool raw = false;
    bool forgerReady = false;
    bool arrived[tagCount + 1] = {};
};

std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// The tag of a queued packet: a reply's sequence, or that of the request an error quotes.
int tagOf(const std::uint8_t* packet, ssize_t length) {
    std::size_t outer = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
    const std::uint8_t* icmp = packet + outer;
    if (icmp[0] == 0) {
        return read16(icmp + 6);
    }
    std::size_t inner = static_cast<std::size_t>(icmp[8] & 0x0F) * 4;
    if (static_cast<std::size_t>(length) < outer + 8 + inner + 8) {
        return 0;
    }
    return read16(icmp + 8 + inner + 6);
}

Bytes quoting(std::uint8_t type, std::uint16_t identifier, std::uint16_t sequence) {
    return icmpMessage(
        {type, 0, 0, 0, ipPacket({}, icmpMessage({8, 0, identifier, sequence, {}}))});
}

FilterRun forgeAtAFilteredSocket() {
    FilterRun run;
    IcmpSocket socket;
    run.raw = socket.ensureOpen() == 0 && socket.kind() == IcmpSocketKind::Raw;
    IcmpForger forger;
    run.forgerReady = forger.ready();
    if (!run.raw || !run.forgerReady) {
        return run;
    }
    const std::uint16_t ours = socket.identifier();
    const auto other = static_cast<std::uint16_t>(ours ^ 0x0100);
    forger.reply(ours, 1, taggedData(1));            // kept
    forger.reply(other, 2, taggedData(2));           // another program's reply
    forger.unreachable(ours, 3);                     // kept
    forger.unreachable(other, 4);                    // about another program's request
    forger.unreachable(ours, 5, loopbackAddress, 6); // kept: the quote has IP options
    forger.send(icmpMessage({8, 0, ours, 6, {}}));   // a request, not an answer
    forger.send(icmpMessage({14, 0, ours, 7, {}}));  // a timestamp reply
    forger.send(quoting(11, ours, 8));               // kept: time exceeded
    usleep(20000);
    std::uint8_t packet[2048];
    ssize_t got;
    while ((got = recv(socket.descriptor(), packet, sizeof packet, MSG_DONTWAIT)) >= 28) {
        int tag = tagOf(packet, got);
        if (tag > 0 && tag <= tagCount) {
            run.arrived[tag] = true;
        }
    }
    return run;
}

} // namespace

TEST(RawIcmpSocket, OnlyOurIdReachesQueue) {
    NamespaceSetup setup;
    setup.ignoreEchoes = true; // the forged request must stay unanswered
    FilterRun run;
    ChildStatus status = inNamespace(setup, run, forgeAtAFilteredSocket);
    ASSERT_TRUE(status.reported) << status.message;
    if (status.skipped || !run.raw) {
        GTEST_SKIP() << "no raw ICMP socket here " << status.message;
    }
    ASSERT_TRUE(run.forgerReady);
    const bool kept[tagCount + 1] = {false, true, false, true, false, true, false, false, true};
    for (int tag = 1; tag <= tagCount; ++tag) {
        EXPECT_EQ(run.arrived[tag], kept[tag]) << "packet " << tag;
    }
}

namespace {

constexpr int socketCount = 8;

struct NumberRun {
    bool raw = true;
    std::uint16_t identifiers[socketCount] = {};
    std::uint16_t firstSequences[socketCount] = {};
};

NumberRun openSeveralSockets() {
    NumberRun run;
    for (int i = 0; i < socketCount; ++i) {
        IcmpSocket socket;
        run.raw = run.raw && socket.ensureOpen() == 0 && socket.kind() == IcmpSocketKind::Raw;
        run.identifiers[i] = socket.identifier();
        run.firstSequences[i] = socket.takeSequence();
    }
    return run;
}

// False when every step from one value to the next is the same: a counter, or a
// constant, which one observed value gives away.
bool unevenSteps(const std::uint16_t (&values)[socketCount]) {
    for (int i = 2; i < socketCount; ++i) {
        if (static_cast<std::uint16_t>(values[i] - values[i - 1]) !=
            static_cast<std::uint16_t>(values[1] - values[0])) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(RawIcmpSocket, IdsAndSequencesUnrelated) {
    NumberRun run;
    ChildStatus status = inNamespace(NamespaceSetup{}, run, openSeveralSockets);
    ASSERT_TRUE(status.reported) << status.message;
    if (status.skipped || !run.raw) {
        GTEST_SKIP() << "no raw ICMP socket here " << status.message;
    }
    EXPECT_TRUE(unevenSteps(run.identifiers));
    EXPECT_TRUE(unevenSteps(run.firstSequences));
}

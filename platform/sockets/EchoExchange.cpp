// Sending one echo and waiting for its answer. Whatever queued before the request is
// thrown away first, unless the previous answer came a moment ago with nothing ahead of
// it (below). The send time is taken in this process, just before the request
// leaves, and the receive time just after each packet is read, both on the monotonic
// clock; nothing is read back from the packet. The wait reads the queues in bounded
// rounds between polls against one fixed deadline, so stray traffic cannot stretch it.
#include "platform/sockets/EchoExchange.h"

#include "platform/core/BlockingWait.h"
#include "platform/sockets/IcmpQueues.h"

#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Entries of each queue read between two looks at the clock, so that a flood on one
// queue neither starves the other nor carries the wait past its deadline.
constexpr int readsPerRound = 64;
// Sends that may meet a pending error left by an ICMP error which arrived after the
// queues were emptied; see sendRequest.
constexpr int sendAttempts = 4;
// A request sent this soon after an answer that was read with nothing queued ahead of it
// skips the look at the queues: only what arrived in between can wait there, far less
// than the queue holds even under a flood, so the answer finds room and is found behind
// it. Between the requests of a run on loopback a few microseconds pass; a pause, a
// timeout or anything read ahead of an answer brings the look back.
constexpr auto freshAnswerSpan = std::chrono::microseconds(50);

struct Wait {
    IcmpSocket& socket;
    EchoExpectation expect;
    Clock::time_point sent;
    Clock::time_point deadline;
    EchoOutcome& outcome;
    int entriesRead = 0;
};

bool finish(Wait& w, const ParsedPacket& parsed, Clock::time_point received) {
    ++w.entriesRead;
    if (parsed.verdict == PacketVerdict::Ignore) {
        return false;
    }
    if (w.entriesRead == 1) {
        w.socket.noteAnswerReadFirst(received);
    }
    w.outcome.packet = parsed;
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(received - w.sent);
    w.outcome.roundTripTime = static_cast<std::uint32_t>(elapsed.count());
    return true;
}

// True once the answer is among the entries read.
bool readRound(Wait& w, bool (*read)(IcmpSocket&, const EchoExpectation&, ParsedPacket&)) {
    for (int i = 0; i < readsPerRound; ++i) {
        ParsedPacket parsed;
        if (!read(w.socket, w.expect, parsed)) {
            return false;
        }
        if (finish(w, parsed, Clock::now())) {
            return true;
        }
    }
    return false;
}

// Packets first: on loopback the reply is usually there already, and one read finds it.
// That read also clears the pending error that an ICMP error leaves, even one whose
// entry the full error queue could not take, so that poll does not report it for ever.
bool readWaitingEntries(Wait& w) {
    if (readRound(w, readQueuedPacket)) {
        return true;
    }
    return w.socket.kind() == IcmpSocketKind::Datagram && readRound(w, readQueuedError);
}

timespec untilDeadline(Clock::time_point now, Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
    timespec span{};
    span.tv_sec = static_cast<time_t>(left / 1000000000);
    span.tv_nsec = static_cast<long>(left % 1000000000);
    return span;
}

// 0 when the wait ended (answered or timed out), else an errno.
int awaitAnswer(Wait& w) {
    // On loopback the reply is usually queued before sendto returns: look before waiting.
    if (readWaitingEntries(w)) {
        return 0;
    }
    // The thread really waits now: the platform presents what was drawn and keeps its
    // display answering while the wait polls through its door.
    BlockingWait blocking;
    for (;;) {
        // The user closed the window: the request fails as a cancelled blocking call does.
        if (blocking.cancelled()) {
            return EINTR;
        }
        Clock::time_point now = Clock::now();
        if (now >= w.deadline) {
            return 0;
        }
        // POLLERR is reported whatever is asked for.
        pollfd watch{w.socket.descriptor(), POLLIN, 0};
        timespec span = untilDeadline(now, w.deadline);
        if (blocking.poll(&watch, 1, &span) < 0) {
            if (errno != EINTR) {
                return errno;
            }
            continue;
        }
        if (readWaitingEntries(w)) {
            return 0;
        }
    }
}

bool answeredJustBefore(IcmpSocket& socket, Clock::time_point now) {
    const Clock::time_point answered = socket.answerReadFirstAt();
    socket.forgetAnswerReadFirst();
    return socket.queuesOnlyOurs() && answered != Clock::time_point{} &&
           now - answered < freshAnswerSpan;
}

// A datagram socket's pending error fails the next send, though the request never
// leaves. The queues are emptied just before sending, but an ICMP error can still arrive
// in between; its entry is then still queued. So a failed send with an error waiting is
// sent again, a few times at most; one with nothing waiting is the send's own failure
// (no route to the host, say).
int sendRequest(Wait& w, std::uint32_t destination, const std::uint8_t* payload,
                std::size_t payloadSize) {
    std::vector<std::uint8_t>& packet = w.socket.sendBuffer();
    packet.resize(icmpHeaderSize + payloadSize);
    std::size_t length = buildEchoRequest(packet.data(), packet.size(), w.expect.identifier,
                                          w.expect.sequence, payload, payloadSize);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    for (int attempt = 1;; ++attempt) {
        w.sent = Clock::now();
        if (attempt > 1 || !answeredJustBefore(w.socket, w.sent)) {
            discardStaleTraffic(w.socket);
            w.sent = Clock::now();
        }
        if (sendto(w.socket.descriptor(), packet.data(), length, 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0) {
            return 0;
        }
        int error = errno;
        if (attempt == sendAttempts || !errorPending(w.socket)) {
            return error;
        }
    }
}

} // namespace

int exchangeEcho(IcmpSocket& socket, std::uint32_t destination, const std::uint8_t* payload,
                 std::size_t payloadSize, std::uint32_t timeoutMs, EchoOutcome& outcome) {
    outcome = EchoOutcome{};
    // A run on loopback may never wait; the door still gets its look between requests.
    if (waitsCancelled()) {
        return EINTR;
    }
    bool raw = socket.kind() == IcmpSocketKind::Raw;
    EchoExpectation expect{socket.identifier(), socket.takeSequence(), raw};
    Wait w{socket, expect, {}, {}, outcome};
    int error = sendRequest(w, destination, payload, payloadSize);
    if (error != 0) {
        return error;
    }
    w.deadline = w.sent + std::chrono::milliseconds(timeoutMs);
    return awaitAnswer(w);
}

// Sending one echo and waiting for its answer. The send time is taken in this process,
// just before the request leaves, and the receive time just after each packet is read,
// both on the monotonic clock; nothing is read back from the packet. The wait is cut
// into polls against one fixed deadline, so stray traffic cannot stretch it.
#include "platform/sockets/EchoExchange.h"

#include "platform/core/BlockingWait.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Wait {
    IcmpSocket& socket;
    EchoExpectation expect;
    Clock::time_point sent;
    Clock::time_point deadline;
    EchoOutcome& outcome;
};

bool finish(Wait& w, const ParsedPacket& parsed, Clock::time_point received) {
    if (parsed.verdict == PacketVerdict::Ignore) {
        return false;
    }
    w.outcome.packet = parsed;
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(received - w.sent);
    w.outcome.roundTripTime = static_cast<std::uint32_t>(elapsed.count());
    return true;
}

// Reads every packet waiting on the socket. True once the answer is among them; false
// when the queue is empty or the deadline has passed meanwhile.
bool drainPackets(Wait& w) {
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t got =
            recvfrom(w.socket.descriptor(), w.socket.receiveBuffer(), w.socket.receiveBufferSize(),
                     MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
        Clock::time_point received = Clock::now();
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        }
        // Any other failure is a pending socket error left by an ICMP error that the
        // packets themselves report; it is cleared by being returned once.
        if (got >= 0) {
            ParsedPacket parsed =
                parseEchoPacket(w.socket.receiveBuffer(), static_cast<std::size_t>(got),
                                from.sin_addr.s_addr, w.expect);
            if (finish(w, parsed, received)) {
                return true;
            }
        }
        if (received >= w.deadline) {
            return false;
        }
    }
}

ParsedPacket readQueuedError(Wait& w, msghdr& message, std::size_t got,
                             const sockaddr_in& destination) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) {
            continue;
        }
        sock_extended_err error;
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        if (error.ee_origin != SO_EE_ORIGIN_ICMP) {
            continue;
        }
        sockaddr_in offender{};
        std::memcpy(&offender, CMSG_DATA(c) + sizeof error, sizeof offender);
        return parseQueuedError(error.ee_type, error.ee_code, offender.sin_addr.s_addr,
                                destination.sin_addr.s_addr, w.socket.receiveBuffer(), got,
                                w.expect);
    }
    return {};
}

// A datagram socket queues the ICMP errors about its requests apart from the data.
bool drainErrors(Wait& w) {
    for (;;) {
        sockaddr_in destination{};
        iovec data{w.socket.receiveBuffer(), w.socket.receiveBufferSize()};
        alignas(cmsghdr) unsigned char control[512];
        msghdr message{};
        message.msg_name = &destination;
        message.msg_namelen = sizeof destination;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t got = recvmsg(w.socket.descriptor(), &message, MSG_ERRQUEUE | MSG_DONTWAIT);
        Clock::time_point received = Clock::now();
        if (got < 0) {
            return false;
        }
        ParsedPacket parsed =
            readQueuedError(w, message, static_cast<std::size_t>(got), destination);
        if (finish(w, parsed, received)) {
            return true;
        }
    }
}

void clearSocketError(int fd) {
    int pending = 0;
    socklen_t length = sizeof pending;
    (void)getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length);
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
    if (drainPackets(w)) {
        return 0;
    }
    // The thread really waits now: the platform presents what was drawn and keeps its
    // display answering through the descriptor it hands out.
    BlockingWait blocking;
    for (;;) {
        Clock::time_point now = Clock::now();
        if (now >= w.deadline) {
            return 0;
        }
        pollfd watches[2] = {{w.socket.descriptor(), POLLIN, 0},
                             {blocking.descriptor(), POLLIN, 0}};
        pollfd& watch = watches[0];
        timespec span = untilDeadline(now, w.deadline);
        int ready = ppoll(watches, blocking.descriptor() >= 0 ? 2 : 1, &span, nullptr);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (watches[1].revents != 0) {
            blocking.service();
        }
        if ((watch.revents & POLLERR) != 0) {
            bool answered = w.socket.kind() == IcmpSocketKind::Datagram && drainErrors(w);
            clearSocketError(w.socket.descriptor());
            if (answered) {
                return 0;
            }
        }
        if ((watch.revents & POLLIN) != 0 && drainPackets(w)) {
            return 0;
        }
    }
}

int sendRequest(Wait& w, const std::uint8_t* payload, std::size_t payloadSize) {
    std::vector<std::uint8_t>& packet = w.socket.sendBuffer();
    packet.resize(IcmpHeaderSize + payloadSize);
    std::size_t length = buildEchoRequest(packet.data(), packet.size(), w.expect.identifier,
                                          w.expect.sequence, payload, payloadSize);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = w.expect.destination;
    w.sent = Clock::now();
    ssize_t sent = sendto(w.socket.descriptor(), packet.data(), length, 0,
                          reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent < 0 ? errno : 0;
}

} // namespace

int exchangeEcho(IcmpSocket& socket, std::uint32_t destination, const std::uint8_t* payload,
                 std::size_t payloadSize, std::uint32_t timeoutMs, EchoOutcome& outcome) {
    outcome = EchoOutcome{};
    bool raw = socket.kind() == IcmpSocketKind::Raw;
    Wait w{socket,
           {destination, socket.identifier(), socket.takeSequence(), raw, raw},
           {},
           {},
           outcome};
    int error = sendRequest(w, payload, payloadSize);
    if (error != 0) {
        return error;
    }
    w.deadline = w.sent + std::chrono::milliseconds(timeoutMs);
    return awaitAnswer(w);
}

// The receive calls behind EchoExchange: non-blocking reads of the packet queue and of
// the error queue (IP_RECVERR), with the error record turned back into the offender and
// the quoted request. Waiting and deadlines are not here.
#include "platform/sockets/IcmpQueues.h"

#include <cerrno>
#include <cstring>
#include <ctime> // before linux/errqueue.h, which uses timespec
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// More than a default-sized receive queue can hold of the smallest packets, so that a
// queue filled while the tool sat idle is emptied, yet a flood that outruns us cannot
// hold the request back for long.
constexpr int staleEntriesRead = 4096;

struct ErrorRead {
    ssize_t got = -1;
    iovec data{};
    alignas(cmsghdr) unsigned char control[512];
    msghdr message{};
};

void receiveError(IcmpSocket& socket, ErrorRead& read) {
    read.data = iovec{socket.receiveBuffer(), socket.receiveBufferSize()};
    read.message.msg_iov = &read.data;
    read.message.msg_iovlen = 1;
    read.message.msg_control = read.control;
    read.message.msg_controllen = sizeof read.control;
    read.got = recvmsg(socket.descriptor(), &read.message, MSG_ERRQUEUE | MSG_DONTWAIT);
}

ParsedPacket parseError(IcmpSocket& socket, ErrorRead& read, const EchoExpectation& expect) {
    msghdr& message = read.message;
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
                                socket.receiveBuffer(), static_cast<std::size_t>(read.got), expect);
    }
    return {};
}

} // namespace

bool readQueuedPacket(IcmpSocket& socket, const EchoExpectation& expect, ParsedPacket& parsed) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t got = recvfrom(socket.descriptor(), socket.receiveBuffer(), socket.receiveBufferSize(),
                           MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return false;
    }
    // Any other failure is the pending error of an ICMP error, returned once and cleared
    // by that; the error itself waits in the error queue.
    parsed = got < 0 ? ParsedPacket{}
                     : parseEchoPacket(socket.receiveBuffer(), static_cast<std::size_t>(got),
                                       from.sin_addr.s_addr, expect);
    return true;
}

bool readQueuedError(IcmpSocket& socket, const EchoExpectation& expect, ParsedPacket& parsed) {
    ErrorRead read;
    receiveError(socket, read);
    if (read.got < 0) {
        return false;
    }
    parsed = parseError(socket, read, expect);
    return true;
}

bool errorPending(const IcmpSocket& socket) {
    // The error queue cannot be peeked at; poll tells without taking anything.
    pollfd watch{socket.descriptor(), 0, 0};
    return poll(&watch, 1, 0) == 1 && (watch.revents & POLLERR) != 0;
}

void discardStaleTraffic(IcmpSocket& socket) {
    // One look says whether anything waits in either queue or an error is pending; before
    // nearly every request nothing does, and that look is all it costs.
    pollfd watch{socket.descriptor(), POLLIN, 0};
    if (poll(&watch, 1, 0) != 1) {
        return;
    }
    if ((watch.revents & POLLERR) != 0 && socket.kind() == IcmpSocketKind::Datagram) {
        for (int i = 0; i < staleEntriesRead; ++i) {
            ErrorRead read;
            receiveError(socket, read);
            if (read.got < 0) {
                break;
            }
        }
    }
    // Until a read finds the queue empty. A pending error is returned (and cleared) by
    // the first read before any packet, so that read also leaves none pending.
    for (int i = 0; i < staleEntriesRead; ++i) {
        ssize_t got = recv(socket.descriptor(), socket.receiveBuffer(), socket.receiveBufferSize(),
                           MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
    }
}

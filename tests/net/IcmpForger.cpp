// Raw-socket sending and sniffing for the tests; the packets are built with the socket
// tests' packet builder, so their layout is written down once.
#include "tests/net/IcmpForger.h"

#include "platform/sockets/EchoPacket.h"
#include "tests/platform/sockets/PacketBuilder.h"

#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

sockaddr_in address(std::uint32_t at) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // The address is stored as given, so it must already be in network byte order: on a
    // little-endian host 0x0200007F lies in memory as 7F 00 00 02, 127.0.0.2.
    to.sin_addr.s_addr = at;
    return to;
}

// ICMP fields are big-endian: bytes 0x12, 0x34 give 0x1234 on any host.
std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

} // namespace

IcmpForger::IcmpForger(std::uint32_t source) {
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    sockaddr_in from = address(source);
    // A failed bind closes the socket, so ready() also reports a source address that could not be
    // taken.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        close(fd);
        fd = -1;
    }
    // Its own queue would only fill with what we forge: let nothing in.
    int nothing = 0;
    if (fd >= 0) {
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nothing, sizeof nothing);
    }
}

IcmpForger::~IcmpForger() {
    if (fd >= 0) {
        close(fd);
    }
}

void IcmpForger::send(Bytes message, bool goodChecksum) {
    // The checksum is computed with its own field zeroed; message must hold at least these four
    // bytes.
    message[2] = message[3] = 0;
    std::uint16_t sum = internetChecksum(message.data(), message.size());
    if (!goodChecksum) {
        // Flips the lowest bit of both bytes, so the sum always differs from the right one: 0x1234
        // becomes 0x1335.
        sum = static_cast<std::uint16_t>(sum ^ 0x0101);
    }
    message[2] = static_cast<std::uint8_t>(sum >> 8);
    message[3] = static_cast<std::uint8_t>(sum);
    sockaddr_in to = address(loopbackAddress);
    (void)sendto(fd, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
}

void IcmpForger::reply(std::uint16_t identifier, std::uint16_t sequence, const Bytes& data) {
    send(icmpMessage({0, 0, identifier, sequence, data}));
}

void IcmpForger::unreachable(std::uint16_t identifier, std::uint16_t sequence,
                             std::uint32_t quotedDestination, std::uint8_t quotedWords) {
    IpSpec quoted;
    quoted.headerWords = quotedWords;
    quoted.destination = quotedDestination;
    Bytes request = icmpMessage({8, 0, identifier, sequence, taggedData(0)});
    // Type 3, code 1 is "host unreachable"; the receiver finds the identifier and sequence only
    // inside the quoted request, so the outer ones stay 0.
    send(icmpMessage({3, 1, 0, 0, ipPacket(quoted, request)}));
}

RequestSniffer::RequestSniffer() {
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
}

RequestSniffer::~RequestSniffer() {
    if (fd >= 0) {
        close(fd);
    }
}

SniffedRequest RequestSniffer::next(const Bytes& data, int timeoutMs) {
    return nextMatching(&data, timeoutMs);
}

SniffedRequest RequestSniffer::next(int timeoutMs) {
    return nextMatching(nullptr, timeoutMs);
}

SniffedRequest RequestSniffer::nextMatching(const Bytes* data, int timeoutMs) {
    SniffedRequest found;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::uint8_t packet[2048];
    // Polling in 10 ms slices rechecks the deadline, which unrelated packets do not extend; on
    // expiry the result has seen false.
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, 10) != 1) {
            continue;
        }
        ssize_t got = recv(fd, packet, sizeof packet, MSG_DONTWAIT);
        // 28 is the smallest IP header, 20 bytes, plus the 8-byte ICMP header; a failed recv, -1,
        // is skipped here too.
        if (got < 28) {
            continue;
        }
        // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes.
        std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
        if (header + 8 > static_cast<std::size_t>(got)) {
            continue;
        }
        const std::uint8_t* icmp = packet + header;
        std::size_t size = static_cast<std::size_t>(got) - header;
        if (size < 8 || icmp[0] != 8 ||
            (data != nullptr && Bytes(icmp + 8, icmp + size) != *data)) {
            continue;
        }
        found.seen = true;
        found.identifier = read16(icmp + 4);
        found.sequence = read16(icmp + 6);
        found.data = Bytes(icmp + 8, icmp + size);
        break;
    }
    return found;
}

ForgerProcess::ForgerProcess(const std::function<void(IcmpForger&)>& body) {
    child = fork();
    if (child == 0) {
        // If the parent is killed, its destructor never runs; this signal ends the child instead.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        IcmpForger forger;
        if (forger.ready()) {
            body(forger);
        }
        // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
        // inherited from the parent.
        _exit(forger.ready() ? 0 : 1);
    }
}

ForgerProcess::~ForgerProcess() {
    // After a failed fork child is -1, and kill(-1) would signal every process we may signal.
    if (child > 0 && !reaped) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

bool ForgerProcess::running() {
    if (child <= 0 || reaped) {
        return false;
    }
    int status = 0;
    // WNOHANG yields 0 while the child runs. Once it is collected its pid may be reused, so reaped
    // stops later waits and kills.
    reaped = waitpid(child, &status, WNOHANG) == child;
    return !reaped;
}

Bytes taggedData(int call) {
    Bytes data(32);
    for (int i = 0; i < 32; ++i) {
        // The cast keeps the low byte: call 40 starts at 280 - 256 = 24.
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(call * 7 + i);
    }
    return data;
}

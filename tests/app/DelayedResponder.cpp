// Reads every ICMP packet on loopback, and answers each echo request with the matching
// reply (same identifier, sequence and payload) once the delay has passed. The loop polls
// with a short timeout so that it stops soon after it is told to.
#include "tests/app/DelayedResponder.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Internet checksum: big-endian 16-bit words are added, carries are folded back into the low half,
// and the result is inverted. The bytes 00 01 F2 03 add up to F204 and give 0DFB.
std::uint16_t checksum(const unsigned char* data, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    }
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (length % 2 != 0) {
        sum += static_cast<std::uint32_t>(data[length - 1] << 8);
    }
    while (sum >> 16) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

} // namespace

DelayedResponder::DelayedResponder(int delayMs) : delayMs_(delayMs) {
    // Without this the kernel would also answer each request, at once, and its reply would arrive
    // before the delayed one.
    std::ofstream("/proc/sys/net/ipv4/icmp_echo_ignore_all") << "1\n";
    socket_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (socket_ >= 0) {
        thread_ = std::thread([this] { run(); });
    }
}

// The thread is joined before the socket is closed, so run() never polls a closed descriptor. When
// the socket failed to open there is no thread to join.
DelayedResponder::~DelayedResponder() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (socket_ >= 0) {
        close(socket_);
    }
}

void DelayedResponder::run() {
    unsigned char packet[2048];
    while (!stop_) {
        pollfd watch{socket_, POLLIN, 0};
        if (poll(&watch, 1, 50) <= 0) {
            continue;
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t got = recvfrom(socket_, packet, sizeof packet, 0,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < static_cast<ssize_t>(sizeof(iphdr))) {
            continue;
        }
        // The low four bits of the first byte give the IP header length in 32-bit words: 0x45
        // means 5 words, 20 bytes. The 8 below is the ICMP header.
        std::size_t headerLength = static_cast<std::size_t>((packet[0] & 0x0F) * 4);
        if (static_cast<std::size_t>(got) < headerLength + 8 || packet[headerLength] != ICMP_ECHO) {
            continue;
        }
        unsigned char* icmp = packet + headerLength;
        std::size_t icmpLength = static_cast<std::size_t>(got) - headerLength;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
        icmp[0] = ICMP_ECHOREPLY;
        // The checksum covers its own field, which must be zero while the sum is taken.
        icmp[2] = icmp[3] = 0;
        std::uint16_t sum = checksum(icmp, icmpLength);
        icmp[2] = static_cast<unsigned char>(sum >> 8);
        icmp[3] = static_cast<unsigned char>(sum & 0xFF);
        sendto(socket_, icmp, icmpLength, 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
    }
}

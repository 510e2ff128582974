// Forged ICMP traffic for the socket tests, sent from a raw socket to 127.0.0.1 inside
// the test's own namespace: echo replies and "host unreachable" errors with any
// identifier, sequence, data and source, a sniffer that catches our own request as it
// arrives, and a bounded flood in a child process that dies with its parent.
#pragma once

#include "tests/platform/sockets/PacketBuilder.h"

#include <cstdint>
#include <functional>
#include <sys/types.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t secondLoopback = 0x0200007F; // 127.0.0.2

class IcmpForger {
  public:
    // A raw socket whose packets leave from source (an address of this host).
    explicit IcmpForger(std::uint32_t source = loopbackAddress);
    ~IcmpForger();
    IcmpForger(const IcmpForger&) = delete;
    IcmpForger& operator=(const IcmpForger&) = delete;

    bool ready() const { return fd >= 0; }
    void reply(std::uint16_t identifier, std::uint16_t sequence, const Bytes& data);
    // A "host unreachable" from this host quoting an echo request to quotedDestination;
    // quotedWords is the quoted IP header's length in 32-bit words.
    void unreachable(std::uint16_t identifier, std::uint16_t sequence,
                     std::uint32_t quotedDestination = loopbackAddress,
                     std::uint8_t quotedWords = 5);
    // Any ICMP message; its checksum is filled in, or made wrong on purpose.
    void send(Bytes message, bool goodChecksum = true);

  private:
    int fd = -1;
};

struct SniffedRequest {
    bool seen = false;
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
    Bytes data;
};

// A raw socket that sees every ICMP packet arriving here, our own requests included.
class RequestSniffer {
  public:
    RequestSniffer();
    ~RequestSniffer();
    RequestSniffer(const RequestSniffer&) = delete;
    RequestSniffer& operator=(const RequestSniffer&) = delete;
    bool ready() const { return fd >= 0; }
    // The next echo request whose data is data, within timeoutMs.
    SniffedRequest next(const Bytes& data, int timeoutMs);
    // The next echo request whatever it carries, within timeoutMs.
    SniffedRequest next(int timeoutMs);

  private:
    SniffedRequest nextMatching(const Bytes* data, int timeoutMs);
    int fd = -1;
};

// Runs body in a forked child with a forger of its own; the child is ended (if still
// running) and reaped when the object goes.
class ForgerProcess {
  public:
    explicit ForgerProcess(const std::function<void(IcmpForger&)>& body);
    ~ForgerProcess();
    ForgerProcess(const ForgerProcess&) = delete;
    ForgerProcess& operator=(const ForgerProcess&) = delete;
    bool started() const { return child > 0; }
    // True when the child is still running; false once it has ended.
    bool running();

  private:
    pid_t child = -1;
    bool reaped = false;
};

// The 32-byte data of echo number call, different for every call.
Bytes taggedData(int call);

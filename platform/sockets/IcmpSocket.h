// One thread's ICMP socket: opened on first use (an unprivileged datagram socket where
// the kernel allows one, a raw socket otherwise), kept open for later echoes, and
// reopened in a forked child. It also owns the echo identifier (random on a raw socket,
// the kernel's on a datagram one), the sequence counter, which starts at a random value,
// the per-echo IP options and the receive buffer. Sending and waiting are EchoExchange's.
#pragma once

#include "platform/sockets/IcmpSocketKind.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class IcmpSocket {
  public:
    IcmpSocket();
    explicit IcmpSocket(std::uint16_t firstSequence);
    ~IcmpSocket();
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    // The calling thread's socket (not necessarily open).
    static IcmpSocket& forThisThread();

    // Opens the socket unless this process already has it open. 0, or the errno of the
    // last attempt when no ICMP socket can be opened.
    int ensureOpen();
    void close();

    int descriptor() const { return fd; }
    IcmpSocketKind kind() const { return socketKind; }
    // The identifier our requests carry and our answers must carry. A datagram socket's
    // is the one the kernel gave it, which it writes into every request we send.
    std::uint16_t identifier() const { return echoIdentifier; }
    // The sequence number for the next echo; it wraps from 65535 to 0.
    std::uint16_t takeSequence() { return nextSequence++; }
    // Whether only traffic about our own requests can queue here: always on a datagram
    // socket, on a raw one only if the kernel took its filters.
    bool queuesOnlyOurs() const { return onlyOurs; }

    // When the last answer was read as the first entry queued after its request, so that
    // nothing waited ahead of it; the epoch once anything else happened since.
    using Clock = std::chrono::steady_clock;
    Clock::time_point answerReadFirstAt() const { return answeredFirstAt; }
    void noteAnswerReadFirst(Clock::time_point at) { answeredFirstAt = at; }
    void forgetAnswerReadFirst() { answeredFirstAt = {}; }

    // Per-echo TTL, type of service and IP option bytes. 0, or an errno.
    int applyOptions(std::uint8_t ttl, std::uint8_t tos, const std::uint8_t* options,
                     std::size_t optionsSize);
    // Back to the kernel's defaults after an echo that had options.
    void resetOptions();

    std::uint8_t* receiveBuffer() { return buffer.get(); }
    std::size_t receiveBufferSize() const { return buffer ? bufferBytes : 0; }
    // Kept between echoes, so that sending allocates nothing in the common case.
    std::vector<std::uint8_t>& sendBuffer() { return outgoing; }

  private:
    int openDatagram();
    int openRaw();

    int fd = -1;
    IcmpSocketKind socketKind = IcmpSocketKind::None;
    unsigned openedInGeneration = 0; // the fork count when it was opened
    std::uint16_t echoIdentifier = 0;
    std::uint16_t nextSequence;
    bool optionsApplied = false;
    bool onlyOurs = false;
    Clock::time_point answeredFirstAt{};
    // Room for the largest datagram, left unwritten: only the pages a reply reaches
    // become memory of the process, not all sixteen.
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t bufferBytes = 0;
    std::vector<std::uint8_t> outgoing;
};

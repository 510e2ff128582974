// One echo on an open ICMP socket: empty the queues, send the request, then read until
// the reply or an ICMP error about this request arrives, or the deadline on the monotonic
// clock passes. Foreign packets are read and dropped and never move the deadline. The
// request and reply records are StackControl's business.
#pragma once

#include "platform/sockets/EchoPacket.h"
#include "platform/sockets/IcmpSocket.h"

#include <cstddef>
#include <cstdint>

struct EchoOutcome {
    // Reply or Error when an answer came, Ignore when the deadline passed first.
    ParsedPacket packet;             // its pointers lie in the socket's receive buffer
    std::uint32_t roundTripTime = 0; // whole milliseconds, send to receive
};

// 0 when the echo was sent (whatever came back), else the errno of the local failure;
// EINTR when the platform cancelled the wait (the user closed the window), before the
// request left or while its answer was awaited.
int exchangeEcho(IcmpSocket& socket, std::uint32_t destination, const std::uint8_t* payload,
                 std::size_t payloadSize, std::uint32_t timeoutMs, EchoOutcome& outcome);

// The wire format of one ICMP echo: building the request, and reading a received packet
// to decide whether it is the reply to our request, an ICMP error that quotes it, or
// something else. Pure functions over explicit lengths, with no socket and no clock, so
// that every boundary can be tested and fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>

// What one outstanding echo waits for. Both kinds of socket take an answer by one rule:
// an echo reply, or an ICMP error quoting an echo request, that carries our identifier
// and the sequence in flight, whoever sent it. A reply from another node (a broadcast
// answered by a neighbour), one that echoes fewer bytes than we sent, or one whose data
// changed on the way is still the answer to our request. On a datagram socket the
// identifier is the one the kernel gave it.
struct EchoExpectation {
    std::uint16_t identifier;
    std::uint16_t sequence;
    // A raw socket delivers every packet with its IP header, and nobody checked the
    // ICMP checksum yet. A datagram socket delivers the ICMP message alone, checked.
    bool withIpHeader;
};

enum class PacketVerdict { Ignore, Reply, Error };

struct ParsedPacket {
    PacketVerdict verdict = PacketVerdict::Ignore;
    std::uint32_t source = 0;           // the replying node, or the node that reported the error
    std::uint32_t status = 0;           // IP_SUCCESS for a reply, the error's IP_ status otherwise
    const std::uint8_t* data = nullptr; // the echoed data, inside the packet
    std::size_t dataSize = 0;           // as many bytes as the reply carried
    std::uint8_t ttl = 0;
    std::uint8_t tos = 0;
    std::uint8_t flags = 0;                // the IP header's flag bits, DF as IP_FLAG_DF
    const std::uint8_t* options = nullptr; // IP option bytes of the reply, inside the packet
    std::size_t optionsSize = 0;
};

constexpr std::size_t icmpHeaderSize = 8;
constexpr std::size_t minimumIpHeaderSize = 20;

// The Internet checksum (ones' complement sum of 16-bit words) over length bytes.
std::uint16_t internetChecksum(const std::uint8_t* bytes, std::size_t length);

// Writes an echo request (header, checksum and payload) into out. Returns its length, or
// 0 when room is too small.
std::size_t buildEchoRequest(std::uint8_t* out, std::size_t room, std::uint16_t identifier,
                             std::uint16_t sequence, const std::uint8_t* payload,
                             std::size_t payloadSize);

// Reads one packet from the socket; source is the address the socket reported it from
// (network byte order), used when the packet carries no IP header.
ParsedPacket parseEchoPacket(const std::uint8_t* packet, std::size_t length, std::uint32_t source,
                             const EchoExpectation& expect);

// Reads one error from a datagram socket's error queue: the ICMP type and code, the node
// that sent it, and the queued copy of the message we sent.
ParsedPacket parseQueuedError(std::uint8_t type, std::uint8_t code, std::uint32_t offender,
                              const std::uint8_t* quoted, std::size_t length,
                              const EchoExpectation& expect);

// The stack status for an ICMP error type and code; 0 for a type that reports nothing
// about our request (a redirect, say).
std::uint32_t statusFromIcmpError(std::uint8_t type, std::uint8_t code);

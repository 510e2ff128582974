// Hand-made ICMP packets for the parser tests: an echo reply, request or error with an
// optional IP header in front, every field settable, checksums filled in unless a test
// wants them wrong.
#pragma once

#include <cstdint>
#include <vector>

constexpr std::uint32_t loopbackAddress = 0x0100007F; // 127.0.0.1 in network order
constexpr std::uint32_t otherAddress = 0x0200007F;    // 127.0.0.2

struct IcmpSpec {
    std::uint8_t type = 0;
    std::uint8_t code = 0;
    std::uint16_t identifier = 0x1234;
    std::uint16_t sequence = 7;
    std::vector<std::uint8_t> body; // payload, or the quoted packet of an error
};

struct IpSpec {
    std::uint8_t headerWords = 5;
    std::uint8_t protocol = 1;
    std::uint8_t version = 4;
    std::uint8_t ttl = 64;
    std::uint32_t source = loopbackAddress;
    std::uint32_t destination = loopbackAddress;
};

std::vector<std::uint8_t> icmpMessage(const IcmpSpec& spec);
// An IP header of headerWords words (options filled with no-op bytes) before the payload.
// The total length field covers what is built.
std::vector<std::uint8_t> ipPacket(const IpSpec& spec, const std::vector<std::uint8_t>& payload);

// Builds test packets byte by byte, in network order, the way they arrive on a socket.
#include "tests/platform/sockets/PacketBuilder.h"

#include "platform/sockets/EchoPacket.h"

#include <cstring>

// Turns the specs into bytes without checking their values, so a test can ask for headers that
// contradict themselves. A message from icmpMessage usually becomes the payload of ipPacket, and a
// quoted packet goes the other way, as the body of an error. The IP header checksum is left at
// zero.
std::vector<std::uint8_t> icmpMessage(const IcmpSpec& spec) {
    std::vector<std::uint8_t> out = {spec.type,
                                     spec.code,
                                     0,
                                     0,
                                     static_cast<std::uint8_t>(spec.identifier >> 8),
                                     static_cast<std::uint8_t>(spec.identifier),
                                     static_cast<std::uint8_t>(spec.sequence >> 8),
                                     static_cast<std::uint8_t>(spec.sequence)};
    out.insert(out.end(), spec.body.begin(), spec.body.end());
    // Bytes 2 and 3 must still be zero here and the body already appended, or the sum would not
    // verify.
    std::uint16_t sum = internetChecksum(out.data(), out.size());
    out[2] = static_cast<std::uint8_t>(sum >> 8);
    out[3] = static_cast<std::uint8_t>(sum);
    return out;
}

std::vector<std::uint8_t> ipPacket(const IpSpec& spec, const std::vector<std::uint8_t>& payload) {
    std::size_t headerSize = std::size_t{spec.headerWords} * 4;
    // Four words claim 16 bytes but still get 20, so the fixed fields written below have room.
    std::size_t realHeader = headerSize < 20 ? 20 : headerSize;
    std::vector<std::uint8_t> out(realHeader, 0x01);
    std::size_t total = realHeader + payload.size();
    out[0] = static_cast<std::uint8_t>((spec.version << 4) | (spec.headerWords & 0x0F));
    out[1] = 0;
    out[2] = static_cast<std::uint8_t>(total >> 8);
    out[3] = static_cast<std::uint8_t>(total);
    std::memset(out.data() + 4, 0, 16);
    out[8] = spec.ttl;
    out[9] = spec.protocol;
    // The addresses are already in network order in memory, so they are copied without shifting.
    std::memcpy(out.data() + 12, &spec.source, 4);
    std::memcpy(out.data() + 16, &spec.destination, 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

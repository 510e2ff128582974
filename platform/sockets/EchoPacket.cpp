// Builds and reads ICMP echo packets. Every read is preceded by a length check of the
// header it reads, on the outer packet and on the request quoted inside an ICMP error;
// a packet that fails any check is ignored, never half-read. Sockets and timing live in
// IcmpSocket and EchoExchange.
#include "platform/sockets/EchoPacket.h"

#include "platform/sockets/IcmpRecords.h"

#include <cstring>

namespace {

constexpr std::uint8_t echoReplyType = 0;
constexpr std::uint8_t destinationUnreachableType = 3;
constexpr std::uint8_t sourceQuenchType = 4;
constexpr std::uint8_t echoRequestType = 8;
constexpr std::uint8_t timeExceededType = 11;
constexpr std::uint8_t parameterProblemType = 12;
constexpr std::uint8_t icmpProtocol = 1;

std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// Network byte order kept as it is in memory.
std::uint32_t readAddress(const std::uint8_t* p) {
    std::uint32_t address;
    std::memcpy(&address, p, 4);
    return address;
}

// The IP header at p, checked: version 4, at least 5 words, the whole header and the
// 8 ICMP bytes after it present. Returns its length in bytes, or 0.
std::size_t checkedIpHeader(const std::uint8_t* p, std::size_t length) {
    if (length < minimumIpHeaderSize || (p[0] >> 4) != 4) {
        return 0;
    }
    std::size_t headerSize = static_cast<std::size_t>(p[0] & 0x0F) * 4;
    if (headerSize < minimumIpHeaderSize || length < headerSize + icmpHeaderSize) {
        return 0;
    }
    if (p[9] != icmpProtocol) {
        return 0;
    }
    return headerSize;
}

bool echoHeaderIsOurs(const std::uint8_t* icmp, const EchoExpectation& e) {
    return read16(icmp + 4) == e.identifier && read16(icmp + 6) == e.sequence;
}

// The request quoted in an ICMP error: its IP header (as it left us) and the first 8
// bytes of our echo request. Where it went does not matter: the identifier and the
// sequence in flight name our request, and a ping of 0.0.0.0 left for a loopback address.
bool quotesOurRequest(const std::uint8_t* inner, std::size_t length, const EchoExpectation& e) {
    std::size_t headerSize = checkedIpHeader(inner, length);
    if (headerSize == 0) {
        return false;
    }
    const std::uint8_t* icmp = inner + headerSize;
    return icmp[0] == echoRequestType && echoHeaderIsOurs(icmp, e);
}

// Whoever sent it and whatever data it carries: the caller reports the replying node
// and the bytes it echoed, as many as there are.
ParsedPacket readReply(const std::uint8_t* icmp, std::size_t length, std::uint32_t source,
                       const EchoExpectation& e) {
    ParsedPacket parsed;
    if (!echoHeaderIsOurs(icmp, e)) {
        return parsed;
    }
    parsed.verdict = PacketVerdict::Reply;
    parsed.source = source;
    parsed.status = IP_SUCCESS;
    parsed.data = icmp + icmpHeaderSize;
    parsed.dataSize = length - icmpHeaderSize;
    return parsed;
}

ParsedPacket readError(const std::uint8_t* icmp, std::size_t length, std::uint32_t source,
                       const EchoExpectation& e) {
    ParsedPacket parsed;
    std::uint32_t status = statusFromIcmpError(icmp[0], icmp[1]);
    if (status == 0 || !quotesOurRequest(icmp + icmpHeaderSize, length - icmpHeaderSize, e)) {
        return parsed;
    }
    parsed.verdict = PacketVerdict::Error;
    parsed.source = source;
    parsed.status = status;
    return parsed;
}

ParsedPacket readIcmp(const std::uint8_t* icmp, std::size_t length, std::uint32_t source,
                      const EchoExpectation& e) {
    if (length < icmpHeaderSize) {
        return {};
    }
    if (icmp[0] == echoReplyType) {
        return readReply(icmp, length, source, e);
    }
    // Everything else, our own requests looping back included, is not an answer.
    return readError(icmp, length, source, e);
}

std::uint32_t unreachableStatus(std::uint8_t code) {
    switch (code) {
    case 0:  // network unreachable
    case 6:  // network unknown
    case 9:  // network administratively prohibited
    case 11: // network unreachable for the type of service
        return IP_DEST_NET_UNREACHABLE;
    case 2:
        return IP_DEST_PROT_UNREACHABLE;
    case 3:
        return IP_DEST_PORT_UNREACHABLE;
    case 4: // fragmentation needed but "don't fragment" set
        return IP_PACKET_TOO_BIG;
    case 5:
        return IP_BAD_ROUTE;
    default: // host unreachable, unknown, prohibited, and the filtering codes
        return IP_DEST_HOST_UNREACHABLE;
    }
}

} // namespace

std::uint16_t internetChecksum(const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        sum += read16(bytes + i);
    }
    if (length % 2 != 0) {
        sum += static_cast<std::uint32_t>(bytes[length - 1]) << 8;
    }
    while (sum >> 16 != 0) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

std::size_t buildEchoRequest(std::uint8_t* out, std::size_t room, std::uint16_t identifier,
                             std::uint16_t sequence, const std::uint8_t* payload,
                             std::size_t payloadSize) {
    if (room < icmpHeaderSize || payloadSize > room - icmpHeaderSize) {
        return 0;
    }
    std::uint8_t header[icmpHeaderSize] = {echoRequestType,
                                           0,
                                           0,
                                           0,
                                           static_cast<std::uint8_t>(identifier >> 8),
                                           static_cast<std::uint8_t>(identifier),
                                           static_cast<std::uint8_t>(sequence >> 8),
                                           static_cast<std::uint8_t>(sequence)};
    std::memcpy(out, header, icmpHeaderSize);
    if (payloadSize != 0) {
        std::memcpy(out + icmpHeaderSize, payload, payloadSize);
    }
    std::size_t length = icmpHeaderSize + payloadSize;
    std::uint16_t checksum = internetChecksum(out, length);
    out[2] = static_cast<std::uint8_t>(checksum >> 8);
    out[3] = static_cast<std::uint8_t>(checksum);
    return length;
}

ParsedPacket parseEchoPacket(const std::uint8_t* packet, std::size_t length, std::uint32_t source,
                             const EchoExpectation& expect) {
    if (packet == nullptr) {
        return {};
    }
    if (!expect.withIpHeader) {
        return readIcmp(packet, length, source, expect);
    }
    std::size_t headerSize = checkedIpHeader(packet, length);
    if (headerSize == 0) {
        return {};
    }
    // Trailing link-layer padding is not part of the datagram; a total length beyond
    // what arrived means the packet was cut short.
    std::size_t totalLength = read16(packet + 2);
    if (totalLength < headerSize + icmpHeaderSize || totalLength > length) {
        return {};
    }
    const std::uint8_t* icmp = packet + headerSize;
    std::size_t icmpLength = totalLength - headerSize;
    if (internetChecksum(icmp, icmpLength) != 0) {
        return {};
    }
    ParsedPacket parsed = readIcmp(icmp, icmpLength, readAddress(packet + 12), expect);
    if (parsed.verdict != PacketVerdict::Ignore) {
        parsed.tos = packet[1];
        parsed.flags = static_cast<std::uint8_t>(packet[6] >> 5);
        parsed.ttl = packet[8];
        parsed.options = packet + minimumIpHeaderSize;
        parsed.optionsSize = headerSize - minimumIpHeaderSize;
    }
    return parsed;
}

ParsedPacket parseQueuedError(std::uint8_t type, std::uint8_t code, std::uint32_t offender,
                              const std::uint8_t* quoted, std::size_t length,
                              const EchoExpectation& expect) {
    ParsedPacket parsed;
    std::uint32_t status = statusFromIcmpError(type, code);
    if (status == 0 || quoted == nullptr || length < icmpHeaderSize) {
        return parsed;
    }
    if (quoted[0] != echoRequestType || !echoHeaderIsOurs(quoted, expect)) {
        return parsed;
    }
    parsed.verdict = PacketVerdict::Error;
    parsed.source = offender;
    parsed.status = status;
    return parsed;
}

std::uint32_t statusFromIcmpError(std::uint8_t type, std::uint8_t code) {
    switch (type) {
    case destinationUnreachableType:
        return unreachableStatus(code);
    case sourceQuenchType:
        return IP_SOURCE_QUENCH;
    case timeExceededType:
        return code == 0 ? IP_TTL_EXPIRED_TRANSIT : IP_TTL_EXPIRED_REASSEM;
    case parameterProblemType:
        return IP_PARAM_PROBLEM;
    default:
        return 0;
    }
}

// Fuzzes the ICMP echo packet reader in both forms: a raw socket's packet with its IP
// header, and a datagram socket's bare ICMP message, plus the reader of queued errors and
// the request builder. Inputs are either taken as raw packets or decoded into a packet
// built with valid checksums and then damaged, so that the deep paths (replies, errors
// quoting our request) are reached. Every pointer the reader hands out must lie inside
// the packet, and a well-formed answer must be recognised. Nothing is sent anywhere.
#include "fuzz/FuzzCheck.h"

#include "platform/sockets/EchoPacket.h"
#include "platform/sockets/IcmpRecords.h"

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Also picks the payload a request of ours carried, into sent.
EchoExpectation pickExpectation(FuzzedDataProvider& in, Bytes& sent) {
    EchoExpectation e{};
    e.identifier = in.ConsumeIntegral<std::uint16_t>();
    e.sequence = in.ConsumeIntegral<std::uint16_t>();
    e.withIpHeader = in.ConsumeBool();
    sent = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
    return e;
}

bool inside(const std::uint8_t* p, std::size_t n, const std::uint8_t* begin, std::size_t length) {
    return p >= begin && n <= length && p - begin <= static_cast<std::ptrdiff_t>(length - n);
}

// What any verdict must respect, whatever the packet held.
void checkParsed(const ParsedPacket& parsed, const std::uint8_t* packet, std::size_t length,
                 std::uint32_t source, const EchoExpectation& e) {
    switch (parsed.verdict) {
    case PacketVerdict::Ignore:
        FUZZ_CHECK(parsed.data == nullptr && parsed.dataSize == 0);
        break;
    case PacketVerdict::Reply:
        FUZZ_CHECK(parsed.status == IP_SUCCESS);
        FUZZ_CHECK(parsed.data != nullptr && inside(parsed.data, parsed.dataSize, packet, length));
        break;
    case PacketVerdict::Error:
        FUZZ_CHECK(parsed.status != IP_SUCCESS);
        break;
    }
    if (parsed.verdict == PacketVerdict::Ignore) {
        return;
    }
    if (e.withIpHeader) {
        std::uint32_t headerSource;
        std::memcpy(&headerSource, packet + 12, 4);
        FUZZ_CHECK(parsed.source == headerSource);
        FUZZ_CHECK(parsed.options != nullptr &&
                   inside(parsed.options, parsed.optionsSize, packet, length));
        FUZZ_CHECK(parsed.optionsSize <= 40);
    } else {
        FUZZ_CHECK(parsed.source == source);
        FUZZ_CHECK(parsed.optionsSize == 0);
    }
}

// Parses a copy of exactly length bytes, so that any read past the end is caught; the
// copy stays with the caller, since the result points into it.
ParsedPacket parseCopy(const Bytes& bytes, Bytes& packet, std::uint32_t source,
                       const EchoExpectation& e) {
    packet = Bytes(bytes.begin(), bytes.end());
    const std::uint8_t* p = packet.empty() ? nullptr : packet.data();
    ParsedPacket parsed = parseEchoPacket(p, packet.size(), source, e);
    if (p != nullptr) {
        checkParsed(parsed, p, packet.size(), source, e);
    } else {
        FUZZ_CHECK(parsed.verdict == PacketVerdict::Ignore);
    }
    return parsed;
}

void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void fixChecksum(Bytes& b, std::size_t from) {
    put16(b, from + 2, 0);
    put16(b, from + 2, internetChecksum(b.data() + from, b.size() - from));
}

Bytes icmpHeader(std::uint8_t type, std::uint8_t code, std::uint16_t id, std::uint16_t seq) {
    Bytes b(icmpHeaderSize, 0);
    b[0] = type;
    b[1] = code;
    put16(b, 4, id);
    put16(b, 6, seq);
    return b;
}

// An IP header of words 32-bit words (options as no-op bytes) in front of payload.
Bytes ipPacket(std::uint8_t words, std::uint8_t protocol, std::uint32_t source,
               std::uint32_t destination, const Bytes& payload) {
    std::size_t headerSize = static_cast<std::size_t>(words) * 4;
    Bytes b(headerSize, 1);
    b[0] = static_cast<std::uint8_t>(0x40 | words);
    b[1] = 0;
    put16(b, 2, static_cast<std::uint16_t>(headerSize + payload.size()));
    put16(b, 4, 0);
    put16(b, 6, 0x4000);
    b[8] = 64;
    b[9] = protocol;
    put16(b, 10, 0);
    std::memcpy(&b[12], &source, 4);
    std::memcpy(&b[16], &destination, 4);
    put16(b, 10, internetChecksum(b.data(), headerSize));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::uint8_t pickType(FuzzedDataProvider& in) {
    static const std::uint8_t types[] = {0, 3, 4, 8, 11, 12, 5};
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        return in.ConsumeIntegral<std::uint8_t>();
    }
    return types[in.ConsumeIntegralInRange<std::size_t>(0, sizeof types - 1)];
}

// A well-formed answer to e (a reply, or an error quoting our request), or a near miss,
// then possibly damaged. Checks that an undamaged matching answer is recognised.
void checkBuilt(FuzzedDataProvider& in) {
    Bytes sent;
    const EchoExpectation e = pickExpectation(in, sent);
    const std::uint32_t peer = in.ConsumeBool() ? 0x0100007F : in.ConsumeIntegral<std::uint32_t>();
    const bool matching = in.ConsumeBool();
    const std::uint16_t id = matching ? e.identifier : in.ConsumeIntegral<std::uint16_t>();
    const std::uint16_t seq = matching ? e.sequence : in.ConsumeIntegral<std::uint16_t>();
    const std::uint8_t type = pickType(in);
    const std::uint8_t code = in.ConsumeIntegralInRange<std::uint8_t>(0, 16);

    Bytes icmp = icmpHeader(type, code, id, seq);
    const bool isError = statusFromIcmpError(type, code) != 0;
    if (isError) {
        // The quoted request: our IP header as it left, and 8 bytes of our echo request.
        std::uint8_t innerWords = in.ConsumeIntegralInRange<std::uint8_t>(5, 15);
        std::uint32_t wentTo = in.ConsumeIntegral<std::uint32_t>();
        Bytes quoted = ipPacket(innerWords, 1, 0x0100007F, wentTo, icmpHeader(8, 0, id, seq));
        icmp.insert(icmp.end(), quoted.begin(), quoted.end());
    } else {
        Bytes payload =
            matching ? sent
                     : in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
        icmp.insert(icmp.end(), payload.begin(), payload.end());
    }
    fixChecksum(icmp, 0);

    Bytes packet = icmp;
    std::uint8_t words = 5;
    if (e.withIpHeader) {
        words = in.ConsumeIntegralInRange<std::uint8_t>(5, 15);
        packet = ipPacket(words, 1, peer, 0x0100007F, icmp);
        // Link-layer padding after the datagram is allowed.
        packet.resize(packet.size() + in.ConsumeIntegralInRange<std::size_t>(0, 3), 0);
    }

    // Damage: a changed byte, a cut, or none.
    bool damaged = false;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 1:
        if (!packet.empty()) {
            std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, packet.size() - 1);
            std::uint8_t x = in.ConsumeIntegral<std::uint8_t>();
            damaged = x != 0;
            packet[at] ^= x;
        }
        break;
    case 2:
        packet.resize(in.ConsumeIntegralInRange<std::size_t>(0, packet.size()));
        damaged = true;
        break;
    default:
        break;
    }

    const std::uint32_t socketSource = e.withIpHeader ? in.ConsumeIntegral<std::uint32_t>() : peer;
    Bytes copy;
    ParsedPacket parsed = parseCopy(packet, copy, socketSource, e);
    if (damaged || !matching) {
        return;
    }
    if (type == 0) {
        FUZZ_CHECK(parsed.verdict == PacketVerdict::Reply);
        FUZZ_CHECK(parsed.dataSize == icmp.size() - icmpHeaderSize);
        FUZZ_CHECK(std::memcmp(parsed.data, icmp.data() + icmpHeaderSize, parsed.dataSize) == 0 ||
                   parsed.dataSize == 0);
        if (e.withIpHeader) {
            FUZZ_CHECK(parsed.ttl == 64 && parsed.optionsSize == (words - 5u) * 4u);
        }
    } else if (isError) {
        FUZZ_CHECK(parsed.verdict == PacketVerdict::Error);
        FUZZ_CHECK(parsed.status == statusFromIcmpError(type, code));
        FUZZ_CHECK(parsed.source == peer);
    } else {
        FUZZ_CHECK(parsed.verdict == PacketVerdict::Ignore);
    }
}

void checkRaw(FuzzedDataProvider& in) {
    Bytes sent;
    const EchoExpectation e = pickExpectation(in, sent);
    const std::uint32_t source = in.ConsumeIntegral<std::uint32_t>();
    Bytes packet = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 1600));
    Bytes copy;
    parseCopy(packet, copy, source, e);
    EchoExpectation other = e;
    other.withIpHeader = !e.withIpHeader;
    parseCopy(packet, copy, source, other);
}

void checkQueuedError(FuzzedDataProvider& in) {
    Bytes sent;
    const EchoExpectation e = pickExpectation(in, sent);
    const std::uint8_t type = pickType(in);
    const std::uint8_t code = in.ConsumeIntegral<std::uint8_t>();
    const std::uint32_t offender = in.ConsumeIntegral<std::uint32_t>();
    Bytes quoted = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
    const bool nullQuote = quoted.empty() && in.ConsumeBool();
    ParsedPacket parsed = parseQueuedError(type, code, offender,
                                           nullQuote ? nullptr : quoted.data(), quoted.size(), e);
    if (parsed.verdict != PacketVerdict::Ignore) {
        FUZZ_CHECK(parsed.verdict == PacketVerdict::Error);
        FUZZ_CHECK(parsed.status == statusFromIcmpError(type, code) && parsed.status != 0);
        FUZZ_CHECK(parsed.source == offender);
        FUZZ_CHECK(quoted.size() >= icmpHeaderSize && quoted[0] == 8);
    }
}

// The builder writes no byte past room, and what it writes checks out and reads back as
// our request once turned into a reply.
void checkBuilder(FuzzedDataProvider& in) {
    const std::uint16_t id = in.ConsumeIntegral<std::uint16_t>();
    const std::uint16_t seq = in.ConsumeIntegral<std::uint16_t>();
    Bytes payload = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 80));
    const std::size_t room = in.ConsumeIntegralInRange<std::size_t>(0, 100);
    Bytes out(room);
    std::size_t length =
        buildEchoRequest(out.empty() ? nullptr : out.data(), room, id, seq,
                         payload.empty() ? nullptr : payload.data(), payload.size());
    if (room < icmpHeaderSize + payload.size()) {
        FUZZ_CHECK(length == 0);
        return;
    }
    FUZZ_CHECK(length == icmpHeaderSize + payload.size());
    FUZZ_CHECK(internetChecksum(out.data(), length) == 0);
    out.resize(length);
    out[0] = 0; // the echo reply
    fixChecksum(out, 0);
    EchoExpectation e{id, seq, false};
    Bytes copy;
    ParsedPacket parsed = parseCopy(out, copy, 0x0100007F, e);
    FUZZ_CHECK(parsed.verdict == PacketVerdict::Reply && parsed.dataSize == payload.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        checkRaw(in);
        break;
    case 1:
        checkBuilt(in);
        break;
    case 2:
        checkQueuedError(in);
        break;
    default:
        checkBuilder(in);
        break;
    }
    return 0;
}

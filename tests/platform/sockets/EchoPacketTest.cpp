// The reply parser against a table of packets as a raw or datagram socket would hand
// them over: replies as the network sends them (from another node, cut short, altered),
// every way a packet can be cut short or malformed, foreign traffic, and ICMP errors with
// good, short and foreign quotes. Also a bounded random
// mutation run, whose real check is that nothing reads outside the packet.
#include "platform/sockets/EchoPacket.h"
#include "platform/sockets/IcmpRecords.h"
#include "platform/sockets/IcmpSocket.h"
#include "tests/platform/sockets/PacketBuilder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Packets are put together by icmpMessage and ipPacket, shaped by rawReply, quotedRequest and
// rawError, and passed through parse to parseEchoPacket, whose verdict and fields the tests
// compare. The builders fill in lengths and the ICMP checksum, so a test that wants damage changes
// bytes after building. Identifier 0x1234 and sequence 7 are shared by the builder defaults, both
// expectations and the quoted request: a default packet matches, and changing one field is enough
// to stop it. Results point into the packet, so the vector has to outlive the ParsedPacket.
std::vector<std::uint8_t> payload32() {
    std::vector<std::uint8_t> bytes(32);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

// The last value is withIpHeader: true when an IP header precedes the ICMP message, false when the
// message starts at byte 0. Identifier and sequence are equal in both, so one row can be run
// against either.
const EchoExpectation RawExpect{0x1234, 7, true};
const EchoExpectation DatagramExpect{0x1234, 7, false};

// An empty body is replaced by the 32 byte payload, giving 20 + 8 + 32 = 60 bytes by default. A
// reply without data therefore cannot be made here; it has to come from icmpMessage directly.
std::vector<std::uint8_t> rawReply(IcmpSpec icmp = {}, IpSpec ip = {}) {
    if (icmp.body.empty()) {
        icmp.body = payload32();
    }
    return ipPacket(ip, icmpMessage(icmp));
}

// The request as it left us, quoted in an error: its IP header and the first 8 ICMP bytes.
std::vector<std::uint8_t> quotedRequest(std::uint16_t identifier = 0x1234,
                                        std::uint16_t sequence = 7,
                                        std::uint32_t destination = loopbackAddress) {
    IpSpec inner;
    inner.destination = destination;
    inner.source = loopbackAddress;
    // Type 8 is an echo request. With no body the quote is exactly 20 + 8 = 28 bytes, the least
    // that still holds the identifier and the sequence.
    std::vector<std::uint8_t> request = icmpMessage({8, 0, identifier, sequence, {}});
    return ipPacket(inner, request);
}

// The error's own identifier and sequence are zero, so a match has to come from the quote, which
// starts at byte 28. The outer source differs from the quoted addresses, which lets a test see
// whose address is reported.
std::vector<std::uint8_t> rawError(std::uint8_t type, std::uint8_t code,
                                   std::vector<std::uint8_t> quote) {
    IpSpec outer;
    outer.source = otherAddress;
    return ipPacket(outer, icmpMessage({type, code, 0, 0, std::move(quote)}));
}

// The address in from is what the socket would have reported. Raw errors are parsed with the
// loopback default and yet expected to give otherAddress, so there the source must come from the
// IP header; a datagram has no header and from is all there is.
ParsedPacket parse(const std::vector<std::uint8_t>& packet, const EchoExpectation& e = RawExpect,
                   std::uint32_t from = loopbackAddress) {
    return parseEchoPacket(packet.data(), packet.size(), from, e);
}

} // namespace

TEST(EchoPacket, RawReplyIsReadWithItsPayloadAndHeaderFields) {
    std::vector<std::uint8_t> packet = rawReply();
    ParsedPacket p = parse(packet);
    ASSERT_EQ(p.verdict, PacketVerdict::Reply);
    EXPECT_EQ(p.status, IP_SUCCESS);
    EXPECT_EQ(p.source, loopbackAddress);
    EXPECT_EQ(p.ttl, 64);
    ASSERT_EQ(p.dataSize, 32u);
    // 20 bytes of IP header and 8 of ICMP header come first. The pointer is compared, not just the
    // content, because the payload is left in place in the packet.
    EXPECT_EQ(p.data, packet.data() + 28);
    EXPECT_EQ(std::vector<std::uint8_t>(p.data, p.data + 32), payload32());
    EXPECT_EQ(p.optionsSize, 0u);
}

TEST(EchoPacket, EveryTruncationOfAReplyIsIgnored) {
    std::vector<std::uint8_t> packet = rawReply();
    // The IP total length still says 60 while 0 to 59 bytes are offered, so even a cut inside the
    // payload can be noticed.
    for (std::size_t length = 0; length < packet.size(); ++length) {
        ParsedPacket p = parseEchoPacket(packet.data(), length, loopbackAddress, RawExpect);
        EXPECT_EQ(p.verdict, PacketVerdict::Ignore) << "length " << length;
    }
    // A bare ICMP message has no length field, so a cut payload would look like a shorter reply.
    // The message is therefore built without a body, and the cuts fall in its 8 byte header.
    std::vector<std::uint8_t> icmp = icmpMessage({0, 0, 0x1234, 7, {}});
    for (std::size_t length = 0; length < icmp.size(); ++length) {
        ParsedPacket p = parseEchoPacket(icmp.data(), length, loopbackAddress, DatagramExpect);
        EXPECT_EQ(p.verdict, PacketVerdict::Ignore) << "datagram length " << length;
    }
    // The size claims 64 bytes, so the null pointer has to be caught by itself before anything is
    // read.
    EXPECT_EQ(parseEchoPacket(nullptr, 64, loopbackAddress, RawExpect).verdict,
              PacketVerdict::Ignore);
}

TEST(EchoPacket, HeaderBelowFiveWordsOrPastThePacketIgnored) {
    for (std::uint8_t words : {0, 1, 2, 3, 4}) {
        IpSpec ip;
        // ipPacket still lays down 20 bytes for these values, so the packet is whole and the
        // length nibble alone is wrong.
        ip.headerWords = words;
        EXPECT_EQ(parse(rawReply({}, ip)).verdict, PacketVerdict::Ignore) << int{words};
    }
    // 15 words claims 60 header bytes: fine when they are there, ignored when the packet
    // is shorter than that header and the ICMP header after it.
    IpSpec longest;
    longest.headerWords = 15;
    std::vector<std::uint8_t> full = rawReply({}, longest);
    EXPECT_EQ(parse(full).verdict, PacketVerdict::Reply);
    // The full packet is 60 + 8 + 32 = 100 bytes. This keeps 67, one byte short of a complete ICMP
    // header.
    std::vector<std::uint8_t> cut(full.begin(), full.begin() + 60 + 7);
    // The total length is rewritten to 67 to agree with the cut; otherwise the packet could be
    // refused for that field before the ICMP header is looked at.
    cut[2] = 0;
    cut[3] = static_cast<std::uint8_t>(cut.size());
    EXPECT_EQ(parse(cut).verdict, PacketVerdict::Ignore);
}

TEST(EchoPacket, IpOptionsAreSkippedAndReported) {
    IpSpec ip;
    // Six words make a 24 byte header: the 4 option bytes start at 20, and the data moves from 28
    // to 24 + 8 = 32.
    ip.headerWords = 6;
    std::vector<std::uint8_t> packet = rawReply({}, ip);
    ParsedPacket p = parse(packet);
    ASSERT_EQ(p.verdict, PacketVerdict::Reply);
    EXPECT_EQ(p.optionsSize, 4u);
    EXPECT_EQ(p.options, packet.data() + 20);
    EXPECT_EQ(p.data, packet.data() + 32);
    EXPECT_EQ(p.dataSize, 32u);
}

TEST(EchoPacket, ForeignAndMalformedPacketsAreIgnored) {
    struct Row {
        const char* what;
        std::vector<std::uint8_t> packet;
    };
    IpSpec notIcmp;
    notIcmp.protocol = 17;
    IpSpec version6;
    version6.version = 6;
    std::vector<std::uint8_t> badChecksum = rawReply();
    // Byte 30 is the third payload byte. It is flipped after the checksum was computed, so the
    // headers stay correct and just the sum disagrees.
    badChecksum[30] ^= 0xFF;
    std::vector<std::uint8_t> claimsMore = rawReply();
    // The total length goes from 60 to 61 with 60 bytes present. The low byte can be raised alone,
    // as there is no carry.
    claimsMore[3] = static_cast<std::uint8_t>(claimsMore[3] + 1);
    // The redirect quotes our request correctly, so its type has to be what gets it ignored. The
    // rows with an empty body receive the usual payload from rawReply and a checksum that fits
    // their changed fields.
    std::vector<Row> rows = {
        {"wrong identifier", rawReply({0, 0, 0x4321, 7, {}})},
        {"wrong sequence", rawReply({0, 0, 0x1234, 8, {}})},
        {"late reply to the previous echo", rawReply({0, 0, 0x1234, 6, {}})},
        {"our own request looping back", rawReply({8, 0, 0x1234, 7, {}})},
        {"a redirect", rawError(5, 1, quotedRequest())},
        {"a timestamp reply", rawReply({14, 0, 0x1234, 7, {}})},
        {"bad checksum", badChecksum},
        {"total length beyond the packet", claimsMore},
        {"not ICMP", rawReply({}, notIcmp)},
        {"not IPv4", rawReply({}, version6)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(parse(row.packet).verdict, PacketVerdict::Ignore) << row.what;
    }
}

TEST(EchoPacket, PaddingAfterTheDatagramIsNotEchoedData) {
    std::vector<std::uint8_t> packet = rawReply();
    // The total length stays 60 while 66 bytes arrive. Taking the data's end from the received
    // size would give 38 bytes instead of 32.
    packet.insert(packet.end(), 6, 0);
    ParsedPacket p = parse(packet);
    ASSERT_EQ(p.verdict, PacketVerdict::Reply);
    EXPECT_EQ(p.dataSize, 32u);
}

TEST(EchoPacket, AnyReplyWithOurIdAndSequence) {
    constexpr std::uint32_t outsideAddress = 0x0100000A; // 10.0.0.1
    std::vector<std::uint8_t> longer = payload32();
    // Behind an IP header this makes 1228 bytes, 0x04CC, so both bytes of the total length field
    // have to be read.
    longer.resize(1200, 0xAA);
    std::vector<std::uint8_t> half = payload32();
    half.resize(16);
    // The checksum is computed over these altered bytes, so the message is sound. Identifier and
    // sequence decide the match; the payload is not compared with what was sent.
    std::vector<std::uint8_t> changed(32, 0xEE);
    struct Row {
        const char* what;
        IcmpSpec reply;
        std::uint32_t source;
        PacketVerdict verdict;
        std::size_t dataSize;
    };
    const Row rows[] = {
        {"our reply", {0, 0, 0x1234, 7, payload32()}, loopbackAddress, PacketVerdict::Reply, 32},
        {"another identifier",
         {0, 0, 0x4321, 7, payload32()},
         loopbackAddress,
         PacketVerdict::Ignore,
         0},
        {"the previous sequence",
         {0, 0, 0x1234, 6, payload32()},
         loopbackAddress,
         PacketVerdict::Ignore,
         0},
        {"the next sequence",
         {0, 0, 0x1234, 8, payload32()},
         loopbackAddress,
         PacketVerdict::Ignore,
         0},
        {"from another address",
         {0, 0, 0x1234, 7, payload32()},
         otherAddress,
         PacketVerdict::Reply,
         32},
        {"from outside this host",
         {0, 0, 0x1234, 7, payload32()},
         outsideAddress,
         PacketVerdict::Reply,
         32},
        {"no data", {0, 0, 0x1234, 7, {}}, loopbackAddress, PacketVerdict::Reply, 0},
        {"half the data", {0, 0, 0x1234, 7, half}, loopbackAddress, PacketVerdict::Reply, 16},
        {"1200 bytes", {0, 0, 0x1234, 7, longer}, loopbackAddress, PacketVerdict::Reply, 1200},
        {"every byte changed",
         {0, 0, 0x1234, 7, changed},
         loopbackAddress,
         PacketVerdict::Reply,
         32},
    };
    for (const Row& row : rows) {
        // The same message is tried with and without an IP header and must get the same verdict
        // and data from both layouts.
        for (const EchoExpectation& e : {RawExpect, DatagramExpect}) {
            IpSpec ip;
            ip.source = row.source;
            std::vector<std::uint8_t> packet =
                e.withIpHeader ? ipPacket(ip, icmpMessage(row.reply)) : icmpMessage(row.reply);
            // The row's source is passed as from too, since the datagram layout has no other place
            // to carry it.
            ParsedPacket p = parse(packet, e, row.source);
            std::string what = std::string(row.what) + (e.withIpHeader ? " (raw)" : "");
            // Fatal on purpose, like the size check below: data and dataSize are used to build a
            // vector, which needs them to describe real bytes.
            ASSERT_EQ(p.verdict, row.verdict) << what;
            if (p.verdict == PacketVerdict::Reply) {
                EXPECT_EQ(p.source, row.source) << what;
                ASSERT_EQ(p.dataSize, row.dataSize) << what;
                EXPECT_EQ(std::vector<std::uint8_t>(p.data, p.data + p.dataSize), row.reply.body)
                    << what;
            }
        }
    }
}

TEST(EchoPacket, TheKernelHasCheckedADatagramSocketsChecksum) {
    std::vector<std::uint8_t> reply = icmpMessage({0, 0, 0x1234, 7, payload32()});
    // Damages the checksum field itself. The same bytes are then accepted as a datagram and
    // ignored behind an IP header, where the parser has to verify the sum.
    reply[2] ^= 0xFF;
    EXPECT_EQ(parse(reply, DatagramExpect).verdict, PacketVerdict::Reply);
    EXPECT_EQ(parse(ipPacket({}, reply)).verdict, PacketVerdict::Ignore);
}

TEST(EchoPacket, SequenceZeroAfterTheWrapIsNotSequence65535) {
    EchoExpectation afterWrap = RawExpect;
    // The sequence is 16 bits wide, so 0 follows 65535. A late reply to 65535 must not pass for
    // the answer to 0.
    afterWrap.sequence = 0;
    EXPECT_EQ(parse(rawReply({0, 0, 0x1234, 0, {}}), afterWrap).verdict, PacketVerdict::Reply);
    EXPECT_EQ(parse(rawReply({0, 0, 0x1234, 65535, {}}), afterWrap).verdict, PacketVerdict::Ignore);
    // The socket hands out its starting number first and advances afterwards, which gives 65535,
    // 0, 1 across the wrap.
    IcmpSocket socket(65535);
    EXPECT_EQ(socket.takeSequence(), 65535);
    EXPECT_EQ(socket.takeSequence(), 0);
    EXPECT_EQ(socket.takeSequence(), 1);
}

TEST(EchoPacket, ErrorsQuotingOurRequestCarryTheirStatus) {
    struct Row {
        std::uint8_t type;
        std::uint8_t code;
        std::uint32_t status;
    };
    // Code 13 shares the host unreachable status with code 1. The remaining rows map to a status
    // of their own.
    const Row rows[] = {
        {3, 0, IP_DEST_NET_UNREACHABLE},   {3, 1, IP_DEST_HOST_UNREACHABLE},
        {3, 2, IP_DEST_PROT_UNREACHABLE},  {3, 3, IP_DEST_PORT_UNREACHABLE},
        {3, 4, IP_PACKET_TOO_BIG},         {3, 5, IP_BAD_ROUTE},
        {3, 13, IP_DEST_HOST_UNREACHABLE}, {4, 0, IP_SOURCE_QUENCH},
        {11, 0, IP_TTL_EXPIRED_TRANSIT},   {11, 1, IP_TTL_EXPIRED_REASSEM},
        {12, 0, IP_PARAM_PROBLEM},
    };
    for (const Row& row : rows) {
        std::string what = "type " + std::to_string(row.type) + " code " + std::to_string(row.code);
        ParsedPacket p = parse(rawError(row.type, row.code, quotedRequest()));
        ASSERT_EQ(p.verdict, PacketVerdict::Error) << what;
        EXPECT_EQ(p.status, row.status) << what;
        // The source is the node that reported the error, not the destination of the quoted
        // request.
        EXPECT_EQ(p.source, otherAddress) << what;

        std::vector<std::uint8_t> shortQuote = quotedRequest();
        // 27 bytes lose the low byte of the quoted sequence. The outer length and checksum are
        // made for the shortened quote, so the outer packet is consistent and the refusal must
        // come from the quote.
        shortQuote.resize(20 + 7);
        EXPECT_EQ(parse(rawError(row.type, row.code, shortQuote)).verdict, PacketVerdict::Ignore)
            << what << " with a short quote";
        EXPECT_EQ(parse(rawError(row.type, row.code, quotedRequest(0x1234, 8))).verdict,
                  PacketVerdict::Ignore)
            << what << " about another sequence";
        EXPECT_EQ(parse(rawError(row.type, row.code, quotedRequest(0x4321, 7))).verdict,
                  PacketVerdict::Ignore)
            << what << " about another identifier";
        // A ping of 0.0.0.0 leaves for a loopback address, a broadcast for the broadcast
        // address: the quoted destination names nothing.
        EXPECT_EQ(
            parse(rawError(row.type, row.code, quotedRequest(0x1234, 7, otherAddress))).verdict,
            PacketVerdict::Error)
            << what << " about a request to another destination";
    }
}

TEST(EchoPacket, QuotedHeaderLengthIsCheckedLikeTheOuterOne) {
    std::vector<std::uint8_t> quote = quotedRequest();
    // 0 and 4 words are below the minimum of five; 15 words claim 60 bytes where the quote has 28.
    // The outer header and checksum are built afterwards and stay correct.
    for (std::uint8_t words : {0, 4, 15}) {
        std::vector<std::uint8_t> bad = quote;
        bad[0] = static_cast<std::uint8_t>(0x40 | words);
        EXPECT_EQ(parse(rawError(3, 1, bad)).verdict, PacketVerdict::Ignore) << int{words};
    }
    std::vector<std::uint8_t> quotedReply = quote;
    quotedReply[20] = 0; // it quotes an echo reply, not our request
    EXPECT_EQ(parse(rawError(3, 1, quotedReply)).verdict, PacketVerdict::Ignore);
}

TEST(EchoPacket, QueuedErrorsOfADatagramSocket) {
    std::vector<std::uint8_t> sent = icmpMessage({8, 0, 0x1234, 7, payload32()});
    // The code is fixed at 1, and sent is captured by reference, so the edits further down reach
    // the parser through this same call. The bytes are our request without an IP header; type,
    // code and reporting address come as separate arguments.
    auto queued = [&](std::uint8_t type, std::size_t length) {
        return parseQueuedError(type, 1, otherAddress, sent.data(), length, DatagramExpect);
    };
    ParsedPacket p = queued(3, sent.size());
    ASSERT_EQ(p.verdict, PacketVerdict::Error);
    EXPECT_EQ(p.status, IP_DEST_HOST_UNREACHABLE);
    EXPECT_EQ(p.source, otherAddress);
    // Eight of the 40 bytes are enough, since they hold type, identifier and sequence. Seven lose
    // the low sequence byte and are ignored.
    EXPECT_EQ(queued(11, 8).status, IP_TTL_EXPIRED_REASSEM);
    EXPECT_EQ(queued(3, 7).verdict, PacketVerdict::Ignore);
    EXPECT_EQ(queued(5, sent.size()).verdict, PacketVerdict::Ignore);
    EXPECT_EQ(parseQueuedError(3, 1, otherAddress, nullptr, 8, DatagramExpect).verdict,
              PacketVerdict::Ignore);
    // Bytes 4 to 7 hold identifier and sequence, high byte first. The sequence and the identifier
    // are put back before the next edit, so that one field at a time is wrong.
    sent[7] = 8;
    EXPECT_EQ(queued(3, sent.size()).verdict, PacketVerdict::Ignore);
    sent[7] = 7;
    sent[5] = 0x35; // a request of another socket
    EXPECT_EQ(queued(3, sent.size()).verdict, PacketVerdict::Ignore);
    sent[5] = 0x34;
    sent[0] = 0; // a reply, not a request
    EXPECT_EQ(queued(3, sent.size()).verdict, PacketVerdict::Ignore);
}

TEST(EchoPacket, BuiltRequestCarriesAValidChecksum) {
    std::vector<std::uint8_t> payload = payload32();
    payload.push_back(0xAB); // an odd length exercises the last half word
    std::vector<std::uint8_t> out(8 + payload.size());
    std::size_t length =
        buildEchoRequest(out.data(), out.size(), 0xBEEF, 0x0102, payload.data(), payload.size());
    ASSERT_EQ(length, out.size());
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[4], 0xBE);
    EXPECT_EQ(out[7], 0x02);
    // Summing a message that contains its own checksum gives 0 when the checksum is right, here
    // over 41 bytes.
    EXPECT_EQ(internetChecksum(out.data(), out.size()), 0);
    // One byte too few in the output buffer makes the builder return 0 instead of a shortened
    // request.
    EXPECT_EQ(buildEchoRequest(out.data(), out.size() - 1, 1, 1, payload.data(), payload.size()),
              0u);
    std::uint8_t known[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    // The words 0x0001, 0xF203, 0xF4F5 and 0xF6F7 add up to 0x2DDF0. Folding the carry in gives
    // 0xDDF2, and its complement is 0x220D.
    EXPECT_EQ(internetChecksum(known, sizeof known), 0x220D);
}

TEST(EchoPacket, RandomMutationsNeverReadOutsideThePacket) {
    // The fixed seed repeats the same packets on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::vector<std::vector<std::uint8_t>> seeds = {rawReply(), rawError(3, 1, quotedRequest()),
                                                    rawError(11, 0, quotedRequest())};
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> packet = seeds[round % seeds.size()];
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            packet[random() % packet.size()] = static_cast<std::uint8_t>(random());
        }
        // Cutting comes after the flips, because the index above needs a packet that is not empty.
        // The modulus is size + 1, so lengths from 0 to the full size can occur.
        packet.resize(random() % (packet.size() + 1));
        // An exact-size heap copy, so that any over-read is a sanitizer report.
        std::vector<std::uint8_t> exact(packet.begin(), packet.end());
        // The bytes were laid out for a raw socket, but the datagram path, which reads its ICMP
        // header from byte 0, gets them as well.
        for (const EchoExpectation* e : {&RawExpect, &DatagramExpect}) {
            ParsedPacket p = parse(exact, *e);
            if (p.verdict == PacketVerdict::Reply) {
                // Reading inside the buffer is not enough: the range handed back to the caller
                // must lie inside it too.
                ASSERT_GE(p.data, exact.data());
                ASSERT_LE(p.data + p.dataSize, exact.data() + exact.size());
            }
        }
    }
}

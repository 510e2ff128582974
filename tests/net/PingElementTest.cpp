// The ping element through the fake stack: where the host comes from, what each outcome
// fires, and what the data providers report afterwards. Host names are dotted
// addresses or texts that fail without a name server, so nothing here leaves the host.
#include "net/PingElement.h"
#include "net/EchoReply.h"
#include "net/EchoRequest.h"
#include "runtime/DataValue.h"
#include "tests/net/ElementProbe.h"
#include "tests/net/FakeStack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

// The fake keeps the request as raw bytes, so the header is copied out with memcpy instead of
// being read through a cast pointer. Call this only after a ping that reached the stack.
EchoRequest requestSeen(const FakeStack& stack) {
    EchoRequest request;
    std::memcpy(&request, stack.request.data(), sizeof request);
    return request;
}

// Calls a data provider the way a link would, handing it an empty value to fill. The kind check
// does not stop the test, so a wrong kind is reported and the read still runs.
int provided(PingElement& element, LinkHandler provider) {
    DataValue value;
    provider(&element, &value, 0);
    EXPECT_TRUE(value.is(ValueKind::Integer));
    return value.asInteger();
}

// Members are built in this order and destroyed in reverse, so the fake stack scope is there
// before the element and outlives it.
struct PingFixture : ::testing::Test {
    FakeStackScope fake;
    LiveDispatch live;
    PingElement element;
    ElementProbe probe;

    void SetUp() override {
        // Tests that expect a reply size of 32 rely on this; those about other sizes overwrite it.
        element.dataSize = 32;
        // Wired without a host source, so the host comes from the property or the incoming value;
        // a test that wants the source wires again with true.
        probe.wire(element, false);
    }
    // For tests that don't look at the value afterwards: ping works on this parameter's own
    // storage. The pointer overload leaves the caller's value open to inspection.
    void pingWith(DataValue value) { PingElement::ping(&element, &value, 0); }
    void pingWith(DataValue* value) { PingElement::ping(&element, value, 0); }
};

} // namespace

TEST_F(PingFixture, ResultsStartAtZero) {
    EXPECT_EQ(provided(element, PingElement::provideRoundTripTime), 0);
    EXPECT_EQ(provided(element, PingElement::provideReplySize), 0);
    EXPECT_TRUE(element.host.isEmpty());
}

TEST_F(PingFixture, HostSourceWinsAndTheIncomingValueIsKept) {
    probe.wire(element, true);
    // Three different addresses, so the one in the request tells which source was used.
    probe.hostText = WString(u"10.0.0.1");
    element.host = WString(u"10.0.0.2");
    DataValue incoming = makeString(u"10.0.0.3");
    pingWith(&incoming);
    EXPECT_EQ(probe.hostRequests, 1);
    EXPECT_EQ(requestSeen(fake.stack).address, 0x0100000Au);
    EXPECT_TRUE(incoming.is(ValueKind::String));
    ASSERT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(probe.replies[0], u"10.0.0.1");
    EXPECT_TRUE(probe.errors.empty());
}

TEST_F(PingFixture, UnlinkedValueIsTheHost) {
    DataValue incoming = makeString(u"127.0.0.1");
    pingWith(&incoming);
    // A value used as the host is consumed and left as None; one that loses to another source
    // stays a String.
    EXPECT_TRUE(incoming.is(ValueKind::None));
    EXPECT_EQ(requestSeen(fake.stack).address, 0x0100007Fu);

    DataValue five = makeInteger(5); // the host text "5", the address 0.0.0.5
    pingWith(&five);
    EXPECT_TRUE(five.is(ValueKind::None));
    EXPECT_EQ(requestSeen(fake.stack).address, 0x05000000u);
    EXPECT_EQ(probe.replies, (std::vector<std::u16string>{u"127.0.0.1", u"0.0.0.5"}));
}

TEST_F(PingFixture, AHostPropertyWinsOverTheIncomingValue) {
    element.host = WString(u"10.1.2.3");
    DataValue incoming = makeString(u"10.0.0.3");
    pingWith(&incoming);
    EXPECT_TRUE(incoming.is(ValueKind::String));
    EXPECT_EQ(requestSeen(fake.stack).address, 0x0302010Au);
}

TEST_F(PingFixture, ReplyFiresDottedAddress) {
    // The longest dotted text there is, 15 characters, to exercise the full length of the reply
    // text.
    fake.stack.replyAddress = 0xFFFFFFFF;
    fake.stack.roundTripTime = 17;
    pingWith(makeString(u"127.0.0.1"));
    ASSERT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(probe.replies[0], u"255.255.255.255");
    EXPECT_EQ(probe.replies[0].size(), 15u);
    // Recorded while the reply event ran: the round trip must be stored before the event fires,
    // since a handler may ask for it.
    EXPECT_EQ(probe.roundTripsSeenAtReply, std::vector<int>{17});
    EXPECT_EQ(provided(element, PingElement::provideRoundTripTime), 17);
    EXPECT_EQ(provided(element, PingElement::provideReplySize), 32);
    EXPECT_TRUE(probe.errors.empty());

    // The first byte on the wire comes first.
    fake.stack.replyAddress = 0x0403020A;
    pingWith(makeString(u"127.0.0.1"));
    EXPECT_EQ(probe.replies.back(), u"10.2.3.4");
    // Zeros inside a number and numbers of one, two and three digits.
    fake.stack.replyAddress = 0xFA090064;
    pingWith(makeString(u"127.0.0.1"));
    // The bytes from the lowest up are 64 00 09 FA, which gives 100, 0, 9 and 250.
    EXPECT_EQ(probe.replies.back(), u"100.0.9.250");
}

TEST_F(PingFixture, EchoHasPatternAndTimeout) {
    pingWith(makeString(u"127.0.0.1"));
    EchoRequest request = requestSeen(fake.stack);
    EXPECT_EQ(request.timeout, 5000u);
    EXPECT_EQ(request.dataSize, 32);
    EXPECT_EQ(request.optionsValid, 0);
    // The reply buffer must hold the reply header and all the echoed data.
    EXPECT_EQ(fake.stack.replyLength, sizeof(EchoReply) + 32);
    for (int i = 0; i < 32; ++i) {
        // The data is found through the offset in the request itself, counted from the start of
        // the buffer; each byte equals its index.
        EXPECT_EQ(fake.stack.request[request.dataOffset + i], i);
    }
}

TEST_F(PingFixture, SizeZeroSendsEmptyEcho) {
    element.dataSize = 0;
    pingWith(makeString(u"127.0.0.1"));
    EXPECT_EQ(requestSeen(fake.stack).dataSize, 0);
    EXPECT_EQ(fake.stack.replyLength, sizeof(EchoReply));
    EXPECT_EQ(provided(element, PingElement::provideReplySize), 0);
    EXPECT_EQ(probe.replies.size(), 1u);
}

TEST_F(PingFixture, NegativeSizeSendsLow16Bits) {
    // As 16 bits, -1 is 0xFFFF, so 65535 bytes are sent, and the reply buffer is sized from that
    // number too.
    element.dataSize = -1;
    pingWith(makeString(u"127.0.0.1"));
    EXPECT_EQ(requestSeen(fake.stack).dataSize, 65535);
    EXPECT_EQ(fake.stack.replyLength, sizeof(EchoReply) + 65535);
    EXPECT_EQ(provided(element, PingElement::provideReplySize), 65535);
}

TEST_F(PingFixture, UnresolvableFiresCode2) {
    // One good ping first, so that the checks at the end can show the failures left its results, 9
    // and 32, in place.
    fake.stack.roundTripTime = 9;
    pingWith(makeString(u"127.0.0.1"));
    ASSERT_EQ(probe.replies.size(), 1u);
    int callsBefore = fake.stack.calls;
    // One character over the longest name accepted.
    std::u16string tooLong(254, u'a');
    const char16_t* names[] = {u"",         u"no such host", u"host.invalid",
                               u"a\u00e9b", u"\xD800x",      tooLong.c_str()};
    auto start = std::chrono::steady_clock::now();
    for (const char16_t* name : names) {
        pingWith(makeString(name));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // One code 2 for each name. The parentheses matter: braces would make a list of two numbers.
    EXPECT_EQ(probe.errors, std::vector<int>(std::size(names), 2));
    EXPECT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(fake.stack.calls, callsBefore);
    EXPECT_EQ(provided(element, PingElement::provideRoundTripTime), 9);
    EXPECT_EQ(provided(element, PingElement::provideReplySize), 32);
}

TEST_F(PingFixture, HostNamesUpTo253CharactersReachTheResolver) {
    // Leading zeros make an octal part: this is 127.0.0.1, spelled in 253 characters.
    std::u16string name(253 - 9, u'0');
    // These 9 characters follow 244 zeros; octal 177 is 127.
    name += u"177.0.0.1";
    ASSERT_EQ(name.size(), 253u);
    pingWith(makeString(name.c_str()));
    EXPECT_TRUE(probe.errors.empty());
    EXPECT_EQ(requestSeen(fake.stack).address, 0x0100007Fu);

    // One more zero spells the same address in 254 characters, so only the length can be the
    // reason for the error.
    pingWith(makeString((u"0" + name).c_str()));
    EXPECT_EQ(probe.errors, std::vector<int>{2});
}

TEST_F(PingFixture, NoReplyFiresCode3AndKeepsTheLastResults) {
    fake.stack.roundTripTime = 4;
    pingWith(makeString(u"127.0.0.1"));
    fake.stack.count = 0;
    fake.stack.records = {{0, 11010, 0, 0, 0, 0}};
    pingWith(makeString(u"127.0.0.1"));
    // The count is still 0, but now the call reports an error as well; both ways of getting no
    // reply must fire code 3.
    fake.stack.result = 10065;
    pingWith(makeString(u"127.0.0.1"));
    EXPECT_EQ(probe.errors, (std::vector<int>{3, 3}));
    EXPECT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(provided(element, PingElement::provideRoundTripTime), 4);
    EXPECT_EQ(provided(element, PingElement::provideReplySize), 32);
}

TEST_F(PingFixture, NonSuccessStatusStillCountsAsAReply) {
    // The count is left alone here, unlike in the test before, so the record is taken as a reply
    // despite its status.
    fake.stack.records = {{0x0100007F, 11013, 2, 0, 40, 40}};
    pingWith(makeString(u"127.0.0.1"));
    EXPECT_EQ(probe.replies, std::vector<std::u16string>{u"127.0.0.1"});
    EXPECT_TRUE(probe.errors.empty());
}

TEST_F(PingFixture, StartupFailureFiresCode1) {
    fake.stack.startupResult = 10013;
    DataValue incoming = makeString(u"127.0.0.1");
    pingWith(&incoming);
    EXPECT_EQ(probe.errors, std::vector<int>{1});
    // Startup fails before the host is taken, so the incoming value is not consumed and no echo is
    // sent.
    EXPECT_TRUE(incoming.is(ValueKind::String));
    EXPECT_EQ(fake.stack.calls, 0);
    EXPECT_TRUE(probe.replies.empty());
}

// Operand reading: a connected link wins, then a non-zero property, then the incoming
// data, which is consumed so that the operands read after it find kind None.
#include "runtime/OperandReaders.h"

#include "platform/core/CoreServices.h"
#include "runtime/Dispatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the readers a handler uses to fetch its operands from a link, a property or the value
// it was handed. Provider plays the far end of a link: a reader dispatches a request through
// DispatchHook, and the provider writes its answer into the request value. The fixture installs
// the live hook for that and removes it afterwards. Most tests then look at the incoming value's
// kind, because whether a reader consumed it decides what the next reader gets. The last test
// leaves the inert hook in place.
std::u16string text(const WString& s) {
    return std::u16string(s.chars());
}

// A data provider that answers every request with its value and counts the requests.
struct Provider {
    DataValue answer;
    int asked = 0;
    // The assignment below replaces kind and payload but keeps the chain of the request value. The
    // answer itself stays unchanged, so it can serve several requests.
    static void provide(void* target, DataValue* value, std::uint16_t) {
        auto* self = static_cast<Provider*>(target);
        ++self->asked;
        *value = self->answer;
    }
};

class Reading : public testing::Test {
  protected:
    void SetUp() override { DispatchHook = fireChain; }
    void TearDown() override { DispatchHook = noDispatch; }
    Provider provider;
    // Wired to this fixture's own provider. Tests that pass nullptr instead act as an unconnected
    // operand.
    const Link* source = newLink(&provider, Provider::provide, 0);
};

TEST_F(Reading, AConnectedLinkWinsAndLeavesTheIncomingValue) {
    provider.answer = makeInteger(8);
    DataValue incoming = makeInteger(3);
    // All three sources are present, holding 8, 7 and 3, and only the link counts.
    EXPECT_EQ(readInteger(&incoming, source, 7), 8);
    EXPECT_EQ(incoming.kindByte(), 1);
    EXPECT_EQ(incoming.integer, 3);
    // One read makes exactly one request, which matters when a provider has side effects.
    EXPECT_EQ(provider.asked, 1);
    provider.answer = makeString(u"2.5");
    // The answer is converted to the type being read: the text "2.5" becomes the real 2.5.
    EXPECT_EQ(readReal(&incoming, source, 0.0f), 2.5f);
    EXPECT_EQ(text(readString(&incoming, source, WString())), u"2.5");
    EXPECT_EQ(readValue(&incoming, source, nullptr).kindByte(), 2);
    EXPECT_EQ(incoming.kindByte(), 1);
}

// Reading a property does not consume the incoming data, so every reader here can run on the same
// value and it still holds integer 3 at the end.
TEST_F(Reading, APropertyWinsOverIncomingData) {
    DataValue incoming = makeInteger(3);
    EXPECT_EQ(readInteger(&incoming, nullptr, 7), 7);
    EXPECT_EQ(readReal(&incoming, nullptr, 1.5f), 1.5f);
    EXPECT_EQ(text(readString(&incoming, nullptr, WString(u"p"))), u"p");
    EXPECT_EQ(readWord(&incoming, nullptr, 9u), 9u);
    DataValue deflt = makeString(u"d");
    DataValue got = readValue(&incoming, nullptr, &deflt);
    EXPECT_EQ(text(got.string), u"d");
    EXPECT_EQ(incoming.kindByte(), 1);
    EXPECT_EQ(incoming.integer, 3);
}

// The order of the reads is the point: the property read leaves the 3 alone, the first read
// without a property takes it, and the later ones get zero.
TEST_F(Reading, FirstBareOperandTakesData) {
    DataValue incoming = makeInteger(3);
    std::int32_t first = readInteger(&incoming, nullptr, 5);  // property
    std::int32_t second = readInteger(&incoming, nullptr, 0); // takes the data
    std::int32_t third = readInteger(&incoming, nullptr, 0);  // finds None
    float fourth = readReal(&incoming, nullptr, -0.0f);       // finds None as well
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(fourth, 0.0f);
    EXPECT_EQ(incoming.kindByte(), 0);
}

TEST_F(Reading, ZeroPropertiesTakeTheIncomingDataConverted) {
    DataValue s = makeString(u"2.5");
    // Negative zero also counts as a property that is not set, so the incoming text is taken.
    EXPECT_EQ(readReal(&s, nullptr, -0.0f), 2.5f);
    // Kind None marks the value as consumed.
    EXPECT_EQ(s.kindByte(), 0);
    DataValue n = makeInteger(12);
    EXPECT_EQ(text(readString(&n, nullptr, WString())), u"12");
    EXPECT_EQ(n.kindByte(), 0);
    DataValue r;
    setReal(&r, -2.9f);
    // Conversion follows asInteger, so -2.9 is cut to -2.
    EXPECT_EQ(readInteger(&r, nullptr, 0), -2);
}

TEST_F(Reading, ReadValueTakesTheIncomingValueWhateverItsKind) {
    DataValue incoming = makeString(u"x");
    DataValue none;
    // A default of kind None counts as no default, the same as the null pointer used further down.
    DataValue got = readValue(&incoming, nullptr, &none);
    EXPECT_EQ(got.kindByte(), 2);
    EXPECT_EQ(text(got.string), u"x");
    EXPECT_EQ(incoming.kindByte(), 0);
    // The value was consumed above, so the second read finds nothing.
    DataValue again = readValue(&incoming, nullptr, nullptr);
    EXPECT_EQ(again.kindByte(), 0);
}

// Words have their own kind, 10, and no other kind is converted to one: integer 5 reads as 0 and
// stays available to a later reader.
TEST_F(Reading, ReadWordTakesOnlyAWord) {
    DataValue incoming = makeInteger(5);
    EXPECT_EQ(readWord(&incoming, nullptr, 0), 0u);
    EXPECT_EQ(incoming.kindByte(), 1); // not a word: left alone
    incoming.setKindByte(10);
    incoming.integer = -1;
    // The integer payload is reinterpreted as unsigned, so -1 reads as 0xFFFFFFFF.
    EXPECT_EQ(readWord(&incoming, nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(incoming.kindByte(), 0);
    provider.answer = makeInteger(4);
    // The rule holds for links too: an integer answer of 4 gives 0, and the same payload under
    // kind 10 gives 4.
    EXPECT_EQ(readWord(&incoming, source, 0), 0u);
    provider.answer.setKindByte(10);
    EXPECT_EQ(readWord(&incoming, source, 0), 4u);
}

// Marked colours are looked up whichever source they come from: property, link or incoming data.
// The index sits in the low bits, so 0xFF000018 resolves to system colour 24. An unmarked colour
// such as 0x000000FF is returned as it is.
TEST_F(Reading, ReadColourResolvesSystemColours) {
    DataValue incoming;
    EXPECT_EQ(readColour(&incoming, nullptr, static_cast<std::int32_t>(0xFF00000Fu)),
              static_cast<std::int32_t>(GetSysColor(0x4000000F)));
    EXPECT_EQ(readColour(&incoming, nullptr, 0x000000FF), 0x000000FF);
    provider.answer = makeInteger(static_cast<std::int32_t>(0x80000005u));
    EXPECT_EQ(readColour(&incoming, source, 0), static_cast<std::int32_t>(GetSysColor(5)));
    DataValue taken = makeInteger(static_cast<std::int32_t>(0xFF000018u));
    EXPECT_EQ(readColour(&taken, nullptr, 0), static_cast<std::int32_t>(GetSysColor(24)));
}

TEST(ReadingInert, ALinkYieldsNothingAndKeepsTheValue) {
    ASSERT_EQ(DispatchHook, noDispatch);
    Provider provider;
    provider.answer = makeInteger(8);
    const Link* source = newLink(&provider, Provider::provide, 0);
    DataValue incoming = makeInteger(3);
    // A link that gives no answer still counts as connected: the result is 0 and not the incoming
    // 3, which stays unconsumed.
    EXPECT_EQ(readInteger(&incoming, source, 0), 0);
    EXPECT_EQ(provider.asked, 0);
    EXPECT_EQ(incoming.kindByte(), 1);
    // The property "p" is no fallback for a silent link either.
    EXPECT_TRUE(readString(&incoming, source, WString(u"p")).isEmpty());
}

} // namespace

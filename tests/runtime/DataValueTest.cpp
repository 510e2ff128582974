// The tagged value: conversions of every kind (flagged and unknown kind bytes
// included), truth, equality, and the chain rule that tells copying from assignment.
#include "runtime/DataValue.h"

#include "runtime/Link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks a value that holds a kind byte beside separate integer, real and string payloads, plus a
// chain pointer. The helpers build values the ordinary constructors do not give, such as one with
// an arbitrary kind byte, and turn strings into a form that compares by content. The tests go from
// conversions, through truth and equality, to what assignment and the setters leave untouched. No
// link is fired here, so no dispatch hook has to be installed.
std::u16string text(const WString& s) {
    return std::u16string(s.chars());
}

DataValue realValue(float x) {
    DataValue v;
    setReal(&v, x);
    return v;
}

// Only the kind byte is replaced, so n stays in the integer payload and a conversion that ignored
// the kind would expose it.
DataValue withKindByte(std::uint8_t byte, std::int32_t n) {
    DataValue v = makeInteger(n);
    v.setKindByte(byte);
    return v;
}

TEST(DataValue, NewValueHasNoData) {
    DataValue v;
    EXPECT_EQ(v.kind, ValueKind::None);
    EXPECT_TRUE(v.string.isEmpty());
    EXPECT_EQ(v.asInteger(), 0);
    // The index of a value without data is -1, not 0, so it can be told from a real index 0.
    EXPECT_EQ(v.asIndex(), -1);
    EXPECT_EQ(v.asReal(), 0.0f);
    EXPECT_TRUE(v.asString().isEmpty());
    // Having no data counts as true; see OnlyIntegerZeroIsFalse.
    EXPECT_TRUE(v.isTrue());
}

TEST(DataValue, ConversionsOfEachKind) {
    EXPECT_EQ(realValue(2.9f).asInteger(), 2);
    // Reals are cut towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(realValue(-2.9f).asInteger(), -2);
    EXPECT_EQ(realValue(-2.9f).asIndex(), -2);
    // Text without a leading number is index 0, while empty text is -1 like a value with no data.
    EXPECT_EQ(makeString(u"abc").asIndex(), 0);
    EXPECT_EQ(makeString(u"").asIndex(), -1);
    EXPECT_EQ(makeString(u"12").asIndex(), 12);
    EXPECT_EQ(makeString(u" 34x").asInteger(), 34);
    EXPECT_EQ(makeString(u"2.5").asReal(), 2.5f);
    EXPECT_EQ(makeInteger(-3).asReal(), -3.0f);
    EXPECT_EQ(text(makeInteger(-5).asString()), u"-5");
    EXPECT_EQ(text(realValue(2.5f).asString()), u"2.5");
    EXPECT_EQ(text(makeString(u"hi").asString()), u"hi");
}

TEST(DataValue, RealsBeyondTheIntegerRangeAreClamped) {
    // 3e9 exceeds INT32_MAX, and a plain C++ cast of such a float is undefined, so the nearest
    // bound is expected. NaN has no nearest bound and gives 0.
    EXPECT_EQ(realValue(3e9f).asInteger(), INT32_MAX);
    EXPECT_EQ(realValue(-3e9f).asInteger(), INT32_MIN);
    EXPECT_EQ(realValue(std::numeric_limits<float>::infinity()).asIndex(), INT32_MAX);
    EXPECT_EQ(realValue(std::numeric_limits<float>::quiet_NaN()).asInteger(), 0);
    EXPECT_EQ(truncateReal(-2147483648.0f), INT32_MIN);
    // The largest float below 2^31: floats there lie 128 apart, so it must pass through unclamped.
    EXPECT_EQ(truncateReal(2147483520.0f), 2147483520);
}

TEST(DataValue, UnknownAndFlaggedKindsConvertToNothing) {
    for (std::uint8_t byte : {std::uint8_t{10}, std::uint8_t{0x81}, std::uint8_t{0x80},
                              std::uint8_t{0x83}, std::uint8_t{7}}) {
        DataValue v = withKindByte(byte, 42);
        // All three payloads are filled, so an empty result shows that the kind decided and not a
        // payload that happened to be zero.
        v.string.assign(u"9");
        v.real = 9.0f;
        EXPECT_EQ(v.asInteger(), 0) << int(byte);
        EXPECT_EQ(v.asIndex(), -1) << int(byte);
        EXPECT_EQ(v.asReal(), 0.0f) << int(byte);
        EXPECT_TRUE(v.asString().isEmpty()) << int(byte);
        EXPECT_TRUE(v.isTrue()) << int(byte);
        // Equality fails even for a value against itself when its kind is flagged or unknown.
        EXPECT_FALSE(equals(v, v)) << int(byte);
    }
}

TEST(DataValue, OnlyIntegerZeroIsFalse) {
    EXPECT_FALSE(makeInteger(0).isTrue());
    EXPECT_TRUE(makeInteger(-1).isTrue());
    // Truth does not go through the integer conversion: 0.0 and the text "0" would both convert to
    // 0, yet both are true.
    EXPECT_TRUE(realValue(0.0f).isTrue());
    EXPECT_TRUE(makeString(u"").isTrue());
    EXPECT_TRUE(makeString(u"0").isTrue());
}

// Kinds are never converted to match, so integer 4 differs from the text "4". Reals follow float
// comparison: 0.0 equals -0.0 and NaN differs from itself.
TEST(DataValue, EqualsComparesKindThenPayload) {
    struct {
        DataValue a;
        DataValue b;
        bool expected;
    } cases[] = {
        {DataValue(), DataValue(), true},
        {makeInteger(4), makeString(u"4"), false},
        {makeInteger(2), realValue(2.0f), false},
        {makeInteger(4), makeInteger(4), true},
        {makeInteger(4), makeInteger(5), false},
        {makeString(u"abc"), makeString(u"abc"), true},
        {makeString(u"abc"), makeString(u"ABC"), false},
        {makeString(u"ab"), makeString(u"abc"), false},
        {realValue(0.0f), realValue(-0.0f), true},
        {realValue(NAN), realValue(NAN), false},
        {withKindByte(10, 1), withKindByte(10, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equals(c.a, c.b), c.expected)
            << int(c.a.kindByte()) << " vs " << int(c.b.kindByte());
    }
}

// Gives the links below a handler to hold; it is never called.
void ignore(void*, DataValue*, std::uint16_t) {}

TEST(DataValue, AssignmentKeepsTheTargetsChainCopyTakesIt) {
    const Link* mine = newLink(nullptr, ignore, 1);
    const Link* theirs = newLink(nullptr, ignore, 2);
    DataValue a = makeString(u"text");
    a.chain = theirs;
    DataValue b;
    b.chain = mine;
    // The payload and kind come across, but b stays wired to its own link. A handler can therefore
    // assign an answer into the value it was handed without changing that value's chain.
    b = a;
    EXPECT_EQ(b.chain, mine);
    EXPECT_EQ(b.kind, ValueKind::String);
    EXPECT_EQ(text(b.string), u"text");
    // Copy construction has no earlier chain to keep, so it takes the source's.
    DataValue c(a);
    EXPECT_EQ(c.chain, theirs);
    EXPECT_EQ(text(c.string), u"text");
}

TEST(DataValue, SettersWriteTheKindByteKeepOtherPayloads) {
    DataValue v = withKindByte(0x83, 7);
    v.string.assign(u"keep");
    setInteger(&v, 5);
    // The whole byte is written, so the 0x80 flag is lost too: 0x83 becomes 1, not 0x81.
    EXPECT_EQ(v.kindByte(), 1);
    setReal(&v, 1.5f);
    EXPECT_EQ(v.kindByte(), 3);
    // Each setter touches only its own payload; the integer 5 outlives the switch to a real and
    // later to a string.
    EXPECT_EQ(v.integer, 5);
    EXPECT_EQ(text(v.string), u"keep");
    setString(&v, WString(u"new"));
    EXPECT_EQ(v.kindByte(), 2);
    EXPECT_EQ(v.real, 1.5f);
    EXPECT_EQ(v.integer, 5);
}

} // namespace

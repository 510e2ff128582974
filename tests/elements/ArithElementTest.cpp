// The arithmetic family as one table: code, operands, expected result or failure, and
// delivery. Every row runs twice, delivering Real and delivering Integer, and checks the
// delivery form where it shows: a tail firing hands onResult the incoming value itself,
// overwritten; a direct firing hands it a value of its own and leaves the incoming one.
#include "elements/ArithElement.h"
#include "tests/elements/LinkRecorder.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Fires the arithmetic methods through callThroughLoop and checks three things: what reaches
// onResult or onError, what the element keeps in resultValue and failed, and what becomes of the
// incoming value. Most tests build a Rig, whose providers answer and count operand requests and
// whose recorders keep what was delivered and at which address. The table test passes each firing
// to checkFailure or checkSuccess; the later tests cover what the table cannot show, such as
// unlinked operands, reads from inside a handler and state carried from one firing to the next.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
// No row of the table expects -99, so finding it in resultValue means that no successful result is
// stored there.
constexpr float errorMark = -99.0f;

enum class Delivery { Direct, Tail };
// Gives the fails column a readable word, since a bare true could be confused with the degrees
// flag beside it.
constexpr bool errorFires = true;

struct ArithCase {
    ArithOp code;
    // The number of operand sources that must be asked. With 1, b is only a filler and the second
    // provider must get no request.
    int operands;
    float a, b;
    bool degrees;
    // When set, expected and tolerance are not read; checkFailure compares with errorMark instead.
    bool fails;
    float expected;
    float tolerance; // 0: the exact bits (so -0.0 and NaN are checked too)
    Delivery delivery;
};

// clang-format off
const ArithCase arithCases[] = {
    {ArithOp::Add, 2, 2.5f, 4.0f, false, false, 6.5f, 0, Delivery::Direct},
    {ArithOp::Add, 2, 3e38f, 3e38f, false, false, inf, 0, Delivery::Direct},
    {ArithOp::Subtract, 2, 10.0f, 4.0f, false, false, 6.0f, 0, Delivery::Direct},
    {ArithOp::Multiply, 2, 3.0f, -2.5f, false, false, -7.5f, 0, Delivery::Direct},
    {ArithOp::Divide, 2, 7.0f, 2.0f, false, false, 3.5f, 0, Delivery::Direct},
    {ArithOp::Divide, 2, 1.0f, 0.0f, false, errorFires, 0, 0, Delivery::Direct},
    {ArithOp::Divide, 2, 1.0f, -0.0f, false, errorFires, 0, 0, Delivery::Direct},
    {ArithOp::And, 2, 12.9f, 10.0f, false, false, 8.0f, 0, Delivery::Direct},
    {ArithOp::Or, 2, 12.0f, 3.0f, false, false, 15.0f, 0, Delivery::Direct},
    {ArithOp::Xor, 2, 12.0f, 10.0f, false, false, 6.0f, 0, Delivery::Direct},
    // int() saturates and maps NaN to 0.
    {ArithOp::And, 2, 3e9f, -1.0f, false, false, 2147483648.0f, 0, Delivery::Direct},
    {ArithOp::Or, 2, -inf, 0.0f, false, false, -2147483648.0f, 0, Delivery::Direct},
    {ArithOp::Or, 2, nan, 5.0f, false, false, 5.0f, 0, Delivery::Direct},
    {ArithOp::IntDivide, 2, -7.0f, 2.0f, false, false, -3.0f, 0, Delivery::Direct},
    {ArithOp::IntDivide, 2, 5.0f, 0.5f, false, errorFires, 0, 0, Delivery::Direct},
    {ArithOp::IntDivide, 2, -2147483648.0f, -1.0f, false, false, -2147483648.0f, 0, Delivery::Direct},
    {ArithOp::IntRemainder, 2, -7.0f, 2.0f, false, false, -1.0f, 0, Delivery::Direct},
    {ArithOp::IntRemainder, 2, 7.0f, 0.0f, false, errorFires, 0, 0, Delivery::Direct},
    {ArithOp::IntRemainder, 2, -2147483648.0f, -1.0f, false, false, 0.0f, 0, Delivery::Direct},
    {ArithOp::ShiftLeft, 2, 1.0f, 31.0f, false, false, -2147483648.0f, 0, Delivery::Direct},
    {ArithOp::ShiftLeft, 2, 1.0f, 32.0f, false, false, 0.0f, 0, Delivery::Direct},
    {ArithOp::ShiftLeft, 2, 1.0f, 256.0f, false, false, 1.0f, 0, Delivery::Direct},
    {ArithOp::ShiftLeft, 2, 3.0f, 257.0f, false, false, 6.0f, 0, Delivery::Direct},
    {ArithOp::ShiftRight, 2, -8.0f, 1.0f, false, false, -4.0f, 0, Delivery::Direct},
    {ArithOp::ShiftRight, 2, -8.0f, 40.0f, false, false, -1.0f, 0, Delivery::Direct},
    {ArithOp::ShiftRight, 2, 8.0f, 40.0f, false, false, 0.0f, 0, Delivery::Direct},
    {ArithOp::Cos, 1, 1.0f, 0, false, false, 0.5403023f, 1e-6f, Delivery::Direct},
    {ArithOp::Cos, 1, 60.0f, 0, true, false, 0.5000267f, 1e-6f, Delivery::Direct},
    {ArithOp::Sin, 1, 30.0f, 0, true, false, 0.4999866f, 1e-6f, Delivery::Direct},
    {ArithOp::Tan, 1, 90.0f, 0, true, false, 21584.89f, 0.05f, Delivery::Direct},
    {ArithOp::Tan, 1, 0.0f, 0, false, false, 0.0f, 0, Delivery::Direct},
    {ArithOp::Cot, 1, 45.0f, 0, true, false, 1.0000464f, 1e-6f, Delivery::Direct},
    {ArithOp::Cot, 1, 0.0f, 0, false, errorFires, 0, 0, Delivery::Direct},
    {ArithOp::Cosh, 1, 1.0f, 0, false, false, 1.5430806f, 1e-6f, Delivery::Tail},
    {ArithOp::Cosh, 1, 0.0f, 0, true, false, 1.0f, 0, Delivery::Tail},
    {ArithOp::Sinh, 1, 1.0f, 0, false, false, 1.1752012f, 1e-6f, Delivery::Tail},
    {ArithOp::Tanh, 1, 0.5f, 0, false, false, 0.46211714f, 1e-6f, Delivery::Tail},
    {ArithOp::Tanh, 1, 100.0f, 0, false, false, 1.0f, 0, Delivery::Tail},
    {ArithOp::Tanh, 1, -100.0f, 0, false, false, -1.0f, 0, Delivery::Tail},
    {ArithOp::Exp, 1, 1.0f, 0, false, false, 2.7182817f, 1e-6f, Delivery::Tail},
    {ArithOp::Exp, 1, 100.0f, 0, false, false, inf, 0, Delivery::Tail},
    {ArithOp::Square, 1, -3.0f, 0, false, false, 9.0f, 0, Delivery::Tail},
    {ArithOp::Sqrt, 1, 2.0f, 0, false, false, 1.4142135f, 1e-6f, Delivery::Tail},
    {ArithOp::Sqrt, 1, -0.0f, 0, false, false, -0.0f, 0, Delivery::Tail},
    {ArithOp::Sqrt, 1, -1.0f, 0, false, errorFires, 0, 0, Delivery::Tail},
    {ArithOp::Abs, 1, -2.5f, 0, false, false, 2.5f, 0, Delivery::Tail},
    {ArithOp::Abs, 1, -0.0f, 0, false, false, -0.0f, 0, Delivery::Tail},
    {ArithOp::Sign, 1, -3.0f, 0, false, false, -1.0f, 0, Delivery::Tail},
    {ArithOp::Sign, 1, 0.25f, 0, false, false, 1.0f, 0, Delivery::Tail},
    {ArithOp::Sign, 1, -0.0f, 0, false, false, -0.0f, 0, Delivery::Tail},
    {ArithOp::Sign, 1, nan, 0, false, false, nan, 0, Delivery::Tail},
    {ArithOp::TruncToMultiple, 2, 7.0f, 2.0f, false, false, 6.0f, 0, Delivery::Direct},
    {ArithOp::TruncToMultiple, 2, -7.0f, 2.0f, false, false, -6.0f, 0, Delivery::Direct},
    {ArithOp::TruncToMultiple, 2, 7.5f, 2.5f, false, false, 7.5f, 0, Delivery::Direct},
    {ArithOp::TruncToMultiple, 2, 1.0f, 0.0f, false, errorFires, 0, 0, Delivery::Direct},
    // Ties and NaN take b.
    {ArithOp::Min, 2, 3.0f, 999999.0f, false, false, 3.0f, 0, Delivery::Direct},
    {ArithOp::Min, 2, 0.0f, -0.0f, false, false, -0.0f, 0, Delivery::Direct},
    {ArithOp::Min, 2, nan, 1.0f, false, false, 1.0f, 0, Delivery::Direct},
    {ArithOp::Min, 2, 1.0f, nan, false, false, nan, 0, Delivery::Direct},
    {ArithOp::Max, 2, -1.0f, 0.0f, false, false, 0.0f, 0, Delivery::Direct},
    {ArithOp::Max, 2, -0.0f, 0.0f, false, false, 0.0f, 0, Delivery::Direct},
    {ArithOp::Max, 2, nan, 1.0f, false, false, 1.0f, 0, Delivery::Direct},
};
// clang-format on

// The integer a delivered real should arrive as: truncated, saturated, NaN as 0.
std::int32_t integerOf(float x) {
    // NaN goes first: both range checks below are false for it, and casting it to an integer is
    // undefined.
    if (std::isnan(x)) {
        return 0;
    }
    // The bound is written as 2^31 because that float is exact, while intMax itself has no exact
    // float. The largest float below it, 2147483520, still casts without overflow.
    if (x >= 2147483648.0f) {
        return intMax;
    }
    if (x <= -2147483648.0f) {
        return intMin;
    }
    // The cast drops the fraction towards zero, so -7.5 becomes -7.
    return static_cast<std::int32_t>(x);
}

bool matches(float got, float want, float tolerance) {
    // The == operator would take 0.0 and -0.0 as equal, so exact rows compare bits. NaN has many
    // bit patterns, hence the second test, which lets one NaN stand for another.
    if (tolerance == 0.0f) {
        return std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want) ||
               (std::isnan(got) && std::isnan(want));
    }
    // If got is NaN this comparison is false, so a row with a tolerance cannot pass on NaN.
    return std::fabs(got - want) <= tolerance;
}

// One element wired to operand providers, a result and an error recorder.
struct Rig {
    // Declared before the element that is linked to them, so they are built before it and
    // destroyed after it.
    ValueProvider first, second;
    LinkRecorder onResult, onError;
    ArithElement element;

    Rig(ArithOp code, float a, float b, bool degrees, bool real)
        : first(realValue(a)), second(realValue(b)) {
        element.operation = code;
        element.realResult = real;
        // This also sets what resultValue holds before the first firing, which
        // ReservedCodesDoNothingAtAll relies on.
        element.setErrorResult(errorMark);
        element.setDegrees(degrees ? 1 : 0);
        element.onResult = onResult.link();
        element.onError = onError.link();
        // Both sources are linked even for one-operand codes, so that an unwanted request for the
        // second would be counted.
        element.operand1Source = first.link();
        element.operand2Source = second.link();
    }

    DataValue readResult() {
        // Starts as a string, so a result method that wrote nothing would show up as the wrong
        // kind and not pass for "no data".
        DataValue v = stringValue(u"stale");
        callThroughLoop(&element, ArithElement::result, &v);
        return v;
    }
};

// Names the row and the delivery type in a failure message, as all rows run inside one test.
std::string describe(const ArithCase& c, bool real) {
    return "code " + std::to_string(static_cast<int>(c.code)) + " a=" + std::to_string(c.a) +
           " b=" + std::to_string(c.b) + (real ? " (Real)" : " (Integer)");
}

void checkFailure(Rig& rig, const ArithCase& c, const DataValue& incoming) {
    EXPECT_TRUE(rig.onResult.seen.empty());
    // A failed ASSERT leaves only this function, so seen[0] is never read from an empty list and
    // the table goes on with its next row.
    ASSERT_EQ(rig.onError.seen.size(), 1u);
    EXPECT_EQ(rig.onError.seen[0], Seen::none());
    EXPECT_TRUE(rig.element.failed);
    // The mark is stored, but the result point does not show it while failed is set; it takes
    // resetResult to bring it out.
    EXPECT_EQ(rig.element.resultValue, errorMark);
    EXPECT_EQ(rig.readResult().kindByte(), 0) << "a failed element reads as no data";
    // A tail firing empties the incoming value and passes that same object to onError. A direct
    // firing passes another object, and the string "in" must survive because both operands came
    // from links.
    if (c.delivery == Delivery::Tail) {
        EXPECT_EQ(rig.onError.seen[0].at, &incoming);
        EXPECT_EQ(incoming.kindByte(), 0);
    } else {
        // Only the address is compared; the recorded pointer is not followed, as the delivered
        // value may be gone by now.
        EXPECT_NE(rig.onError.seen[0].at, &incoming);
        EXPECT_EQ(Seen::of(incoming), Seen::ofString(u"in"));
    }
}

void checkSuccess(Rig& rig, const ArithCase& c, bool real, const DataValue& incoming) {
    EXPECT_TRUE(rig.onError.seen.empty());
    ASSERT_EQ(rig.onResult.seen.size(), 1u);
    const Seen& got = rig.onResult.seen[0];
    // Kind 3 is a real and kind 1 an integer. The kind is asserted before the matching field is
    // read.
    if (real) {
        ASSERT_EQ(got.kind, 3);
        EXPECT_TRUE(matches(got.real, c.expected, c.tolerance)) << "got " << got.real;
    } else {
        ASSERT_EQ(got.kind, 1);
        // No tolerance applies here, so a row's expected value must not lie within its tolerance
        // of a whole number it could cross. Cot of 45 degrees, 1.0000464 give or take 0.000001,
        // truncates to 1 either way.
        EXPECT_EQ(got.integer, integerOf(c.expected));
    }
    EXPECT_FALSE(rig.element.failed);
    // resultValue keeps the fraction in both modes: 7 / 2 delivers 3 as an Integer while 3.5 stays
    // stored.
    EXPECT_TRUE(matches(rig.element.resultValue, c.expected, c.tolerance));
    if (c.delivery == Delivery::Tail) {
        EXPECT_EQ(got.at, &incoming) << "tail delivery reuses the incoming value";
        // The value is read again after the call, to show that the result is still in it once the
        // handler has returned.
        EXPECT_EQ(Seen::of(incoming), got);
    } else {
        EXPECT_NE(got.at, &incoming);
        EXPECT_EQ(Seen::of(incoming), Seen::ofString(u"in")) << "operands came from links";
    }
}

class ArithElementTest : public LiveDispatch {};

// The rows fix edge results that a rewrite could easily change. A left shift of 1 by 32 gives 0,
// but by 256 it gives 1 again, and 3 shifted by 257 gives 6. Integer division rounds towards zero,
// so -7 by 2 gives -3 with remainder -1.
TEST_F(ArithElementTest, TheFamilyTable) {
    for (const ArithCase& c : arithCases) {
        for (bool real : {true, false}) {
            SCOPED_TRACE(describe(c, real));
            // A new Rig for each firing, so request counts, recorded deliveries and the failed
            // flag start afresh.
            Rig rig(c.code, c.a, c.b, c.degrees, real);
            DataValue incoming = stringValue(u"in");
            callThroughLoop(&rig.element, ArithElement::methodFor(c.code), &incoming);
            // Exactly one request each: a method that read an operand twice would give the same
            // number but fail here.
            EXPECT_EQ(rig.first.requests, 1);
            EXPECT_EQ(rig.second.requests, c.operands == 2 ? 1 : 0);
            if (c.fails) {
                checkFailure(rig, c, incoming);
            } else {
                checkSuccess(rig, c, real, incoming);
            }
        }
    }
}

TEST_F(ArithElementTest, ReservedCodesDoNothingAtAll) {
    std::vector<int> codes = {11, 16, 17, 18, 36, 37, 40, 255};
    // With 22 to 29 added, sixteen codes are tried.
    for (int code = 22; code <= 29; ++code) {
        codes.push_back(code);
    }
    for (int code : codes) {
        SCOPED_TRACE(code);
        const ArithOp op = static_cast<ArithOp>(code);
        EXPECT_EQ(ArithElement::methodFor(op), ArithElement::opNone);
        Rig rig(op, 1.0f, 2.0f, false, true);
        rig.element.operand1Source = nullptr; // so that reading would consume the input
        DataValue incoming = integerValue(5);
        callThroughLoop(&rig.element, ArithElement::methodFor(op), &incoming);
        EXPECT_EQ(Seen::of(incoming), Seen::ofInteger(5));
        EXPECT_TRUE(rig.onResult.seen.empty());
        EXPECT_TRUE(rig.onError.seen.empty());
        // The second source is still linked, so any attempt to read that operand would be counted.
        EXPECT_EQ(rig.second.requests, 0);
        // Had the element added or otherwise combined 1 and 2, the starting mark would have been
        // replaced.
        EXPECT_EQ(rig.element.resultValue, errorMark);
    }
}

// Operands without links: a non-zero property wins, else the incoming data is taken
// and consumed, by the first operand in reading order that wants it.
TEST_F(ArithElementTest, OperandsFromPropertiesAndIncomingData) {
    // An operand of 0 means the property is not set. A result of kind 0 stands for a failed
    // firing, and incomingKindAfter is the kind byte left in the incoming value: 0 for consumed, 1
    // for integer, 3 for real.
    struct Case {
        ArithOp code;
        float operand1, operand2;
        DataValue incoming;
        Seen result;
        std::uint8_t incomingKindAfter;
    };
    // Row by row: 10 - 4 with b taken from the input; 4 - 3 with a taken from it; 2.5 + 0, as a
    // consumes the input and b is left with 0; 1 + 2 with the input 40 untouched, as both
    // properties are set; 8 / 0, which fails; and the string "3" read as a number and squared.
    const Case cases[] = {
        {ArithOp::Subtract, 10.0f, 0.0f, integerValue(4), Seen::ofReal(6.0f), 0},
        {ArithOp::Subtract, 0.0f, 3.0f, integerValue(4), Seen::ofReal(1.0f), 0},
        {ArithOp::Add, 0.0f, 0.0f, realValue(2.5f), Seen::ofReal(2.5f), 0},
        {ArithOp::Add, 1.0f, 2.0f, integerValue(40), Seen::ofReal(3.0f), 1},
        {ArithOp::Divide, 0.0f, 0.0f, stringValue(u"8"), Seen::none(), 0}, // b finds nothing
        // A tail method overwrites the value it consumed with its result.
        {ArithOp::Square, 0.0f, 0.0f, stringValue(u"3"), Seen::ofReal(9.0f), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        LinkRecorder onResult;
        ArithElement e;
        e.realResult = true;
        e.operand1 = c.operand1;
        e.operand2 = c.operand2;
        e.onResult = onResult.link();
        // Fired on a copy, because the table is const and the firing changes the value.
        DataValue v = c.incoming;
        callThroughLoop(&e, ArithElement::methodFor(c.code), &v);
        if (c.result.kind == 0) {
            EXPECT_TRUE(onResult.seen.empty());
            // onError is not linked in this test, so the flag is what tells of the failure.
            EXPECT_TRUE(e.failed);
        } else {
            EXPECT_EQ(onResult.seen, std::vector<Seen>{c.result});
        }
        EXPECT_EQ(v.kindByte(), c.incomingKindAfter);
    }
}

TEST_F(ArithElementTest, IntegerDeliveryAndResultSaturate) {
    struct Case {
        float a, b;
        std::int32_t delivered;
    };
    // 1e5 times 1e5 is 1e10, beyond the integer range, so it arrives as the largest integer, and
    // its negative as the smallest. The factor 1 passes the other values through unchanged: -2.9
    // arrives as -2, not -3.
    const Case cases[] = {
        {1e5f, 1e5f, intMax}, {-1e5f, 1e5f, intMin}, {nan, 1.0f, 0},
        {inf, 1.0f, intMax},  {-2.9f, 1.0f, -2},     {2.9f, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        Rig rig(ArithOp::Multiply, c.a, c.b, false, false);
        DataValue v;
        callThroughLoop(&rig.element, ArithElement::opMultiply, &v);
        EXPECT_EQ(rig.onResult.seen, std::vector<Seen>{Seen::ofInteger(c.delivered)});
        // Reading the result point must convert in the same way as the delivery did.
        EXPECT_EQ(Seen::of(rig.readResult()), Seen::ofInteger(c.delivered));
    }
}

// A handler of onResult or onError that asks the result point sees the new state, for
// both forms of delivery.
TEST_F(ArithElementTest, HandlersSeeTheUpdatedState) {
    // Divide delivers directly and Sqrt as a tail, so one of each is covered.
    for (ArithOp code : {ArithOp::Divide, ArithOp::Sqrt}) {
        SCOPED_TRACE(static_cast<int>(code));
        Rig rig(code, 4.0f, 2.0f, false, true);
        std::vector<Seen> readInHandler;
        // Runs while the firing is still under way. If the element stored its state only after
        // calling the handler, the first read would give the mark and the second the old 2.
        // readResult uses a value of its own, so the one being delivered is not disturbed.
        auto readBack = [&](DataValue*) { readInHandler.push_back(Seen::of(rig.readResult())); };
        rig.onResult.action = readBack;
        rig.onError.action = readBack;
        DataValue v;
        callThroughLoop(&rig.element, ArithElement::methodFor(code), &v);
        // The same element fires again with new answers. Sqrt needs only the first, so the 0 set
        // next matters to Divide alone.
        rig.first.answer = realValue(code == ArithOp::Divide ? 1.0f : -1.0f);
        rig.second.answer = realValue(0.0f);
        callThroughLoop(&rig.element, ArithElement::methodFor(code), &v);
        // 4 / 2 and the root of 4 are both 2; then 1 / 0 and the root of -1 fail.
        EXPECT_EQ(readInHandler, (std::vector<Seen>{Seen::ofReal(2.0f), Seen::none()}));
    }
}

TEST_F(ArithElementTest, FailedStateLastsUntilSuccessOrReset) {
    Rig rig(ArithOp::Divide, 1.0f, 0.0f, false, true);
    DataValue v;
    callThroughLoop(&rig.element, ArithElement::opDivide, &v);
    // The method called decides the arithmetic, not the operation the Rig was built with: this
    // gives 1 + 0 = 1.
    callThroughLoop(&rig.element, ArithElement::opAdd, &v); // still linked to 1 and 0
    EXPECT_FALSE(rig.element.failed) << "a later success clears it";
    EXPECT_EQ(Seen::of(rig.readResult()), Seen::ofReal(1.0f));

    callThroughLoop(&rig.element, ArithElement::opDivide, &v);
    EXPECT_EQ(rig.readResult().kindByte(), 0);
    // Clears the failure without a new firing, so the result point goes from no data to the stored
    // mark, -99.
    rig.element.resetResult();
    EXPECT_EQ(Seen::of(rig.readResult()), Seen::ofReal(errorMark));
    // A new error value shows at the result point at once, with no firing or reset in between.
    rig.element.setErrorResult(5.0f);
    EXPECT_EQ(Seen::of(rig.readResult()), Seen::ofReal(5.0f));
}

TEST_F(ArithElementTest, DegreeFactorIsTheStoredConstant) {
    ArithElement e;
    // 7 and not 1, to show that other non-zero arguments switch degrees on too.
    e.setDegrees(7);
    // Compared by bits because the table's degree rows depend on this exact factor: cos of 60 is
    // expected as 0.5000267, not 0.5, and tan of 90 as 21584.89. Another factor would mean new
    // expected values there.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(e.angleFactor), 0x3C8EF921u);
    e.setDegrees(0);
    EXPECT_EQ(e.angleFactor, 1.0f);
}

} // namespace

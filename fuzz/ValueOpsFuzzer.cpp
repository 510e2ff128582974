// Fuzzes the comparison switch and the arithmetic family on arbitrary data values: any
// kind byte (flagged ones and Word included), any integer, any real (NaN, infinities,
// the ends of the range) and texts that read as numbers or not. compareValues is checked
// against the kind rules and for purity; compare and every ArithOp code (and codes past
// the family) run through the firing loop, with operands from properties, from data
// links or from the incoming value, and are checked against a model of the table.
#include "fuzz/FuzzCheck.h"

#include "elements/ArithElement.h"
#include "elements/CompareSwitch.h"
#include "runtime/Dispatch.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Answers a data request with its value, or fills nothing when it has none.
struct Provider {
    // When false, provide leaves the requester's value as it was; answer() models that as a
    // default-constructed DataValue, so the two agree as long as the requester starts from a fresh
    // one.
    bool hasValue = false;
    DataValue value;

    // The stored kind is handed over as it stands, a set high bit included, so that clearing the
    // bit is left to the firing loop and can be checked.
    static void provide(void* target, DataValue* v, std::uint16_t) {
        auto* self = static_cast<Provider*>(target);
        if (self->hasValue) {
            *v = self->value;
        }
    }

    // What the requester reads: the firing loop clears a continue flag in the answer.
    DataValue answer() const {
        // The mask turns a stored 0x82 into 2 and 0x80 into 0, the kind that the models treat as
        // None.
        DataValue v;
        if (hasValue) {
            v = value;
            v.setKindByte(v.kindByte() & 0x7F);
        }
        return v;
    }
};

// Counts deliveries and keeps a copy of the latest one. The count runs on over several dispatches,
// so callers that reuse a sink compare it with the count taken before the call.
struct Sink {
    int calls = 0;
    DataValue received;

    static void take(void* target, DataValue* v, std::uint16_t) {
        auto* self = static_cast<Sink*>(target);
        ++self->calls;
        self->received = *v;
    }
};

// Compares representations, so a NaN equals the same NaN and 0.0 differs from -0.0, the reverse of
// what == says in both cases.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares the integer, real and text whatever the kind says, so a stray write to a field that the
// kind does not select is noticed too.
bool sameValue(const DataValue& a, const DataValue& b) {
    return a.kindByte() == b.kindByte() && a.integer == b.integer && sameBits(a.real, b.real) &&
           textEquals(a.string, b.string);
}

std::uint8_t pickKind(FuzzedDataProvider& in) {
    static const std::uint8_t kinds[] = {0, 1, 2, 3, 10, 0x80, 0x81, 0x82, 0x83, 4, 0x7F, 0xFF};
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        return in.ConsumeIntegral<std::uint8_t>();
    }
    // sizeof gives the number of entries here because an entry is one byte; with a wider element
    // type the index would run past the table.
    return kinds[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kinds - 1)];
}

std::int32_t pickInteger(FuzzedDataProvider& in) {
    // As shift counts, 31 is the last that leaves a bit, 32 shifts everything out and 256 has a
    // zero low byte. The index range below is written by hand and has to follow the size of this
    // table.
    static const std::int32_t special[] = {0, 1, -1, 2, 5, 31, 32, 256, INT32_MIN, INT32_MAX};
    if (in.ConsumeBool()) {
        return special[in.ConsumeIntegralInRange<std::size_t>(0, 9)];
    }
    return in.ConsumeIntegral<std::int32_t>();
}

// Fills all the fields whatever the kind, so that an operation reading the wrong one gets a value
// that differs from the model's. The order of the draws decides how a saved input is decoded.
DataValue pickValue(FuzzedDataProvider& in) {
    DataValue v;
    v.setKindByte(pickKind(in));
    v.integer = pickInteger(in);
    v.real = fuzz::pickReal(in);
    // Among these, 1e39 is past the float range, 99999999999 is past 32 bits, and "  42abc" has a
    // number between spaces and letters. The index limit of 10 below matches the eleven entries.
    static const char16_t* numbers[] = {u"",    u"10",   u"2.5",     u"-7",          u"1e39",
                                        u"nan", u"-inf", u"  42abc", u"99999999999", u"0x1p3",
                                        u"-0"};
    if (in.ConsumeBool()) {
        v.string.assign(numbers[in.ConsumeIntegralInRange<std::size_t>(0, 10)]);
    } else {
        v.string.assign(fuzz::pickText(in, 12).c_str());
    }
    return v;
}

// ---- compareValues ----------------------------------------------------------------------

template <typename T>
bool holds(const T& l, const T& r, int code) {
    // The plain operators settle NaN: with a NaN on either side codes 0 to 4 give false and code 5
    // gives true. Codes from 6 on have no meaning and give false.
    switch (code) {
    case 0:
        return l == r;
    case 1:
        return l < r;
    case 2:
        return l > r;
    case 3:
        return l <= r;
    case 4:
        return l >= r;
    case 5:
        return l != r;
    default:
        return false;
    }
}

bool modelCompare(const DataValue& left, const DataValue& right, int code) {
    // The left kind alone picks the comparison and the right value is converted to it. A flagged
    // kind such as 0x81 matches no case, so the outcome is false even for code 5.
    switch (left.kindByte()) {
    case 1:
        return holds(left.integer, right.asInteger(), code);
    case 3:
        return holds(static_cast<double>(left.real), static_cast<double>(right.asReal()), code);
    case 2: {
        WString r = right.asString();
        // Texts are equal by content but ordered by length. "ab" against "cd" is therefore not
        // equal, yet codes 3 and 4 both hold for it, since 2 <= 2 and 2 >= 2.
        if (code == 0 || code == 5) {
            // For code 5 the right side is false, so the result is true exactly when the texts
            // differ.
            return textEquals(left.string, r) == (code == 0);
        }
        return holds(left.string.length(), r.length(), code);
    }
    default:
        return false;
    }
}

void checkCompareValues(FuzzedDataProvider& in) {
    const DataValue left = pickValue(in);
    const DataValue right = pickValue(in);
    const DataValue leftBefore(left);
    const DataValue rightBefore(right);
    // Gives 0 to 8: the six codes with a rule and three without one, for which false is expected.
    const int code = in.ConsumeIntegral<std::uint8_t>() % 9;
    const bool result = CompareSwitch::compareValues(left, right, static_cast<CompareOp>(code));
    FUZZ_CHECK(result == modelCompare(left, right, code));
    FUZZ_CHECK(sameValue(left, leftBefore) && sameValue(right, rightBefore));
}

// The operand rule for a whole value: link, else a default of a kind other than None,
// else the incoming value, consumed whatever its kind.
DataValue modelReadValue(DataValue& incoming, const Provider* source, const DataValue& deflt) {
    // A link settles the operand even when its provider fills nothing; neither the default nor the
    // incoming value is tried after it.
    if (source != nullptr) {
        return source->answer();
    }
    if (deflt.kindByte() != 0) {
        return deflt;
    }
    DataValue taken = incoming;
    // Only the kind is cleared. If both operands fall through to an incoming Integer 5, the first
    // gets Integer 5 and the second gets kind 0 with 5 still in its integer field.
    incoming.setKindByte(0);
    return taken;
}

void checkCompare(FuzzedDataProvider& in) {
    CompareSwitch sw;
    const int code = in.ConsumeIntegral<std::uint8_t>() % 9;
    sw.comparison = static_cast<CompareOp>(code);
    if (in.ConsumeBool()) {
        sw.operand1 = pickValue(in);
    }
    if (in.ConsumeBool()) {
        sw.operand2 = pickValue(in);
    }
    // The links point into sources and the switch points at the links, so both arrays must stay in
    // place until the dispatch below has returned.
    Provider sources[2];
    Link sourceLinks[2];
    for (int n = 0; n < 2; ++n) {
        sources[n].hasValue = in.ConsumeBool();
        sources[n].value = pickValue(in);
        sourceLinks[n] = Link{Provider::provide, 0, &sources[n]};
    }
    const bool linked1 = in.ConsumeBool();
    const bool linked2 = in.ConsumeBool();
    sw.operand1Source = linked1 ? &sourceLinks[0] : nullptr;
    sw.operand2Source = linked2 ? &sourceLinks[1] : nullptr;
    Sink yes, no;
    const Link yesLink{Sink::take, 0, &yes};
    const Link noLink{Sink::take, 0, &no};
    sw.onTrue = in.ConsumeBool() ? &yesLink : nullptr;
    sw.onFalse = in.ConsumeBool() ? &noLink : nullptr;

    DataValue incoming = pickValue(in);
    // A plain value, as every handler receives it from the firing loop.
    incoming.setKindByte(incoming.kindByte() & 0x7F);
    const DataValue arrived(incoming);

    // The model consumes this copy, so the value that is dispatched later still arrives untouched.
    // Operand 1 has to be read before operand 2, because the first one that falls through takes
    // the incoming value.
    DataValue scratch(incoming);
    const DataValue left = modelReadValue(scratch, linked1 ? &sources[0] : nullptr, sw.operand1);
    const DataValue right = modelReadValue(scratch, linked2 ? &sources[1] : nullptr, sw.operand2);
    const bool outcome = modelCompare(left, right, code);

    const Link compareLink{CompareSwitch::compare, 0, &sw};
    dispatch(&compareLink, &incoming);

    // The value ends as it arrived, and only the chosen event received it.
    FUZZ_CHECK(sameValue(incoming, arrived));
    // Both counts are checked, so firing the wrong event, or firing one twice, fails just as a
    // missing call does.
    FUZZ_CHECK(yes.calls == (outcome && sw.onTrue != nullptr ? 1 : 0));
    FUZZ_CHECK(no.calls == (!outcome && sw.onFalse != nullptr ? 1 : 0));
    // With the chosen event not connected neither sink was called, and there is no delivery to
    // compare.
    if (yes.calls + no.calls == 1) {
        FUZZ_CHECK(sameValue(outcome ? yes.received : no.received, arrived));
    }
}

// ---- The arithmetic family ----------------------------------------------------------------

enum class Form { None, Direct, Tail };

struct Expected {
    // Tells what happens to the incoming value: Direct leaves it as operand reading left it, Tail
    // puts the result into it or sets its kind to 0 on failure, and None stands for a code that
    // does nothing.
    Form form = Form::None;
    // When set, r is a mere filler of 0.0 and the element is expected to hold its errorResult
    // instead.
    bool fails = false;
    float r = 0.0f;
};

// A float holds 24 significant bits, so large integer results are rounded: 16777217 becomes
// 16777216.
float realOf(std::int32_t n) {
    return static_cast<float>(n);
}

std::int32_t shiftLeft(std::int32_t a, std::int32_t b) {
    // Only the low byte of the count matters: 256 shifts by 0, and -1 becomes 255, which shifts
    // everything out. Counts of 32 and more are handled apart because C++ leaves them undefined
    // for a 32-bit value, and the unsigned cast keeps bits from overflowing a signed one.
    int s = b & 255;
    return s >= 32 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << s);
}

std::int32_t shiftRight(std::int32_t a, std::int32_t b) {
    int s = b & 255;
    // Shifting out everything leaves copies of the sign bit: -8 by 40 gives -1, and 8 by 40 gives
    // 0.
    if (s >= 32) {
        return a < 0 ? -1 : 0;
    }
    return a >> s;
}

// The table of the family, with int() as truncateReal and -2147483648 / -1 kept as it is
// with no remainder.
Expected modelArith(int code, float a, float b, float f) {
    Expected x;
    const std::int32_t ia = truncateReal(a);
    const std::int32_t ib = truncateReal(b);
    // The product is formed in float and widened afterwards. Multiplying in double could give an
    // angle with other low bits, and results are compared bit by bit.
    const double angle = static_cast<double>(a * f);
    x.form = Form::Direct;
    switch (code) {
    case 0:
        x.r = a + b;
        break;
    case 1:
        x.r = a - b;
        break;
    case 2:
        x.r = a * b;
        break;
    case 3:
        // Negative zero compares equal to 0.0 and fails as well.
        x.fails = b == 0.0f;
        x.r = x.fails ? 0.0f : a / b;
        break;
    case 4:
        x.r = realOf(ia & ib);
        break;
    case 5:
        x.r = realOf(ia | ib);
        break;
    case 6:
        x.r = realOf(ia ^ ib);
        break;
    case 7:
        // The test is on the truncated divisor, so 0.5 fails here while code 3 divides by it.
        x.fails = ib == 0;
        // The quotient of INT32_MIN and -1 does not fit in 32 bits and is undefined in C++, so the
        // dividend is kept. The remainder below gets 0 for the same pair.
        x.r = x.fails ? 0.0f : realOf(ia == INT32_MIN && ib == -1 ? ia : ia / ib);
        break;
    case 8:
        x.fails = ib == 0;
        x.r = x.fails ? 0.0f : realOf(ia == INT32_MIN && ib == -1 ? 0 : ia % ib);
        break;
    case 9:
        x.r = realOf(shiftLeft(ia, ib));
        break;
    case 10:
        x.r = realOf(shiftRight(ia, ib));
        break;
    case 12:
        x.r = static_cast<float>(std::cos(angle));
        break;
    case 13:
        x.r = static_cast<float>(std::sin(angle));
        break;
    case 14: {
        // The cosine is rounded to float before both the zero test and the division, while the
        // sine stays in double. Rounding at another point would change the last bits of the
        // quotient.
        float c = static_cast<float>(std::cos(angle));
        x.fails = c == 0.0f;
        x.r = x.fails ? 0.0f : static_cast<float>(std::sin(angle) / static_cast<double>(c));
        break;
    }
    case 15: {
        float s = static_cast<float>(std::sin(angle));
        x.fails = s == 0.0f;
        x.r = x.fails ? 0.0f : static_cast<float>(std::cos(angle) / static_cast<double>(s));
        break;
    }
    case 19:
    case 20: {
        x.form = Form::Tail;
        // Rounding to float makes the ends infinite: for a = -200 e becomes 0, 1 / e is infinite,
        // and the two codes give +inf and -inf.
        float e = static_cast<float>(std::exp(static_cast<double>(a)));
        x.r = code == 19 ? (e + 1.0f / e) / 2.0f : (e - 1.0f / e) / 2.0f;
        break;
    }
    case 21: {
        x.form = Form::Tail;
        float e = static_cast<float>(std::exp(static_cast<double>(2.0f * a)));
        // Past the range of exp the quotient would be inf / inf; tanh is 1 by then.
        x.r = std::isinf(e) ? 1.0f : (e - 1.0f) / (e + 1.0f);
        break;
    }
    case 30:
        x.form = Form::Tail;
        x.r = static_cast<float>(std::exp(static_cast<double>(a)));
        break;
    case 31:
        x.form = Form::Tail;
        x.r = a * a;
        break;
    case 32:
        x.form = Form::Tail;
        // False for NaN and for -0.0, so neither counts as a failure and both go through sqrt.
        x.fails = a < 0.0f;
        x.r = x.fails ? 0.0f : static_cast<float>(std::sqrt(static_cast<double>(a)));
        break;
    case 33:
        x.form = Form::Tail;
        // -0.0 is not below zero and keeps its sign, which std::fabs would remove.
        x.r = a < 0.0f ? -a : a;
        break;
    case 34:
        x.form = Form::Tail;
        // Zero and NaN are returned as they are, the sign of a zero included.
        x.r = a < 0.0f ? -1.0f : (a > 0.0f ? 1.0f : a);
        break;
    case 35:
        x.fails = b == 0.0f;
        x.r = x.fails ? 0.0f : realOf(truncateReal(a / b)) * b;
        // The multiple of b reached by cutting the quotient towards zero: for a = 7 and b = 2.5
        // the quotient 2.8 becomes 2 and the result is 5.
        break;
    case 38:
        // If either operand is NaN the comparison is false and b is the result; the same holds for
        // the maximum below, so the order of the operands matters.
        x.r = a < b ? a : b;
        break;
    case 39:
        x.r = a > b ? a : b;
        break;
    default:
        x.form = Form::None;
        break;
    }
    return x;
}

// Has to name the codes for which modelArith uses b. For the others the second operand must not be
// read, since reading it could consume the incoming value.
bool twoOperands(int code) {
    return code <= 10 || code == 35 || code == 38 || code == 39;
}

// The real operand rule: link, else a property other than 0.0, else the incoming value.
float modelReadReal(DataValue& incoming, const Provider* source, float deflt) {
    if (source != nullptr) {
        return source->answer().asReal();
    }
    // Both zeros count as unset, while a NaN property is used as it is. An incoming value of kind
    // 0 is not taken, and the operand is then the zero property itself.
    if (deflt == 0.0f && incoming.kindByte() != 0) {
        float taken = incoming.asReal();
        incoming.setKindByte(0);
        return taken;
    }
    return deflt;
}

struct ArithState {
    bool failed;
    float resultValue;
};

void checkResultPoint(ArithElement& e) {
    // The value starts as a text so that a failed element can be seen to clear the kind and leave
    // the text alone.
    DataValue v = makeString(u"x");
    ArithElement::result(&e, &v, 0);
    if (e.failed) {
        FUZZ_CHECK(v.kindByte() == 0 && textEquals(v.string, WString(u"x")));
    } else if (e.realResult) {
        FUZZ_CHECK(v.is(ValueKind::Real) && sameBits(v.real, e.resultValue));
    } else {
        FUZZ_CHECK(v.is(ValueKind::Integer) && v.integer == truncateReal(e.resultValue));
    }
}

void checkArith(FuzzedDataProvider& in) {
    ArithElement e;
    const int code = in.ConsumeIntegralInRange<int>(0, 15) == 0
                         ? in.ConsumeIntegral<std::uint8_t>()
                         : in.ConsumeIntegralInRange<int>(0, ArithElement::codeCount - 1);
    e.operation = static_cast<ArithOp>(code);
    // Half of the operands are left at 0.0, the setting that lets an unlinked operand come from
    // the incoming value.
    e.operand1 = in.ConsumeBool() ? 0.0f : fuzz::pickReal(in);
    e.operand2 = in.ConsumeBool() ? 0.0f : fuzz::pickReal(in);
    e.realResult = in.ConsumeBool();
    e.setErrorResult(fuzz::pickReal(in));
    e.setDegrees(in.ConsumeIntegral<std::uint8_t>());
    FUZZ_CHECK(e.angleFactor == 1.0f || e.angleFactor == ArithElement::degreeFactor);

    Provider sources[2];
    Link sourceLinks[2];
    bool linked[2];
    for (int n = 0; n < 2; ++n) {
        linked[n] = in.ConsumeIntegralInRange<int>(0, 3) == 0;
        sources[n].hasValue = in.ConsumeBool();
        sources[n].value = pickValue(in);
        sourceLinks[n] = Link{Provider::provide, 0, &sources[n]};
    }
    e.operand1Source = linked[0] ? &sourceLinks[0] : nullptr;
    e.operand2Source = linked[1] ? &sourceLinks[1] : nullptr;
    Sink results, errors;
    const Link resultLink{Sink::take, 0, &results};
    const Link errorLink{Sink::take, 0, &errors};
    e.onResult = in.ConsumeIntegralInRange<int>(0, 7) != 0 ? &resultLink : nullptr;
    e.onError = in.ConsumeIntegralInRange<int>(0, 7) != 0 ? &errorLink : nullptr;

    const Link method{ArithElement::methodFor(static_cast<ArithOp>(code)), 0, &e};
    // A few calls on one element, so that a failure and a later success meet.
    for (int call = 0; call < 3 && in.remaining_bytes() > 0; ++call) {
        DataValue incoming = pickValue(in);
        incoming.setKindByte(incoming.kindByte() & 0x7F);
        DataValue scratch(incoming);
        const float a = modelReadReal(scratch, linked[0] ? &sources[0] : nullptr, e.operand1);
        // Read after operand 1 from the same scratch value, so if both fall through, operand 2
        // finds kind 0 and becomes its zero property.
        const float b = twoOperands(code)
                            ? modelReadReal(scratch, linked[1] ? &sources[1] : nullptr, e.operand2)
                            : 0.0f;
        const Expected x = modelArith(code, a, b, e.angleFactor);
        // Taken before the dispatch, for the reserved codes that must leave the element's state
        // alone.
        const ArithState before{e.failed, e.resultValue};
        const int resultCalls = results.calls;
        const int errorCalls = errors.calls;
        const DataValue arrived(incoming);

        dispatch(&method, &incoming);

        if (x.form == Form::None) {
            // Reserved codes read nothing, change nothing and fire nothing.
            FUZZ_CHECK(sameValue(incoming, arrived));
            FUZZ_CHECK(e.failed == before.failed && sameBits(e.resultValue, before.resultValue));
            FUZZ_CHECK(results.calls == resultCalls && errors.calls == errorCalls);
            continue;
        }
        FUZZ_CHECK(e.failed == x.fails);
        if (x.fails) {
            FUZZ_CHECK(sameBits(e.resultValue, e.errorResult));
            FUZZ_CHECK(results.calls == resultCalls);
            FUZZ_CHECK(errors.calls == errorCalls + (e.onError != nullptr ? 1 : 0));
            if (e.onError != nullptr) {
                FUZZ_CHECK(errors.received.kindByte() == 0);
            }
        } else {
            // NaNs are matched without regard to sign or payload, which may differ between two
            // ways of computing them. Other results must agree bit for bit, so 0.0 does not pass
            // for -0.0.
            FUZZ_CHECK(sameBits(e.resultValue, x.r) ||
                       (std::isnan(e.resultValue) && std::isnan(x.r)));
            FUZZ_CHECK(errors.calls == errorCalls);
            FUZZ_CHECK(results.calls == resultCalls + (e.onResult != nullptr ? 1 : 0));
            if (e.onResult != nullptr) {
                const DataValue& got = results.received;
                if (e.realResult) {
                    FUZZ_CHECK(got.is(ValueKind::Real) && sameBits(got.real, e.resultValue));
                } else {
                    FUZZ_CHECK(got.is(ValueKind::Integer) &&
                               got.integer == truncateReal(e.resultValue));
                }
            }
        }
        if (x.form == Form::Direct) {
            // The incoming value is left as the operand reading left it.
            FUZZ_CHECK(sameValue(incoming, scratch));
        } else if (x.fails) {
            FUZZ_CHECK(incoming.kindByte() == 0);
        } else if (e.realResult) {
            FUZZ_CHECK(incoming.is(ValueKind::Real) && sameBits(incoming.real, e.resultValue));
        } else {
            FUZZ_CHECK(incoming.is(ValueKind::Integer) &&
                       incoming.integer == truncateReal(e.resultValue));
        }
        checkResultPoint(e);
    }
    if (in.ConsumeBool()) {
        // After a reset the error value counts as an ordinary result: the result point then
        // answers with it, where after a failure it answers with kind 0.
        e.resetResult();
        FUZZ_CHECK(!e.failed && sameBits(e.resultValue, e.errorResult));
        checkResultPoint(e);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Set before any check runs, since the checks reach the handlers through dispatch.
    DispatchHook = fireChain;
    // Stops once the input is used up; FuzzedDataProvider then yields the lowest value of a range,
    // and further rounds would repeat the first case.
    for (int round = 0; round < 8 && in.remaining_bytes() > 0; ++round) {
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            checkCompareValues(in);
            break;
        case 1:
            checkCompare(in);
            break;
        default:
            checkArith(in);
            break;
        }
    }
    return 0;
}

// The arithmetic family: operand reading, the 40 methods, failure and the two forms of
// delivery (a firing of one's own, or a tail firing into the incoming value). Real
// arithmetic is single precision; only the library calls run in double precision.
// Reals become integers through truncateReal, which saturates and maps NaN to 0, so no
// operand can reach undefined behaviour.
#include "elements/ArithElement.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::bit_cast<std::uint32_t>(ArithElement::degreeFactor) == 0x3C8EF921u);

namespace {

enum class Delivery { Direct, Tail };

ArithElement& self(void* target) {
    return *static_cast<ArithElement*>(target);
}

float readFirst(ArithElement& e, DataValue* incoming) {
    return readReal(incoming, e.operand1Source, e.operand1);
}

float readSecond(ArithElement& e, DataValue* incoming) {
    return readReal(incoming, e.operand2Source, e.operand2);
}

// The state is updated before onResult runs, so its handlers see it through result.
void deliver(ArithElement& e, DataValue* incoming, float r, Delivery how) {
    e.failed = false;
    e.resultValue = r;
    if (how == Delivery::Direct) {
        if (e.realResult) {
            fireReal(e.onResult, r);
        } else {
            fireInteger(e.onResult, truncateReal(r));
        }
    } else if (e.realResult) {
        tailReal(incoming, e.onResult, r);
    } else {
        tailInteger(incoming, e.onResult, truncateReal(r));
    }
}

void fail(ArithElement& e, DataValue* incoming, Delivery how) {
    e.resultValue = e.errorResult;
    e.failed = true;
    if (how == Delivery::Direct) {
        fireEmpty(e.onError);
    } else {
        tailEmpty(incoming, e.onError);
    }
}

// Integer results travel on as reals, rounded to nearest.
float real(std::int32_t n) {
    return static_cast<float>(n);
}

using Binary = float (*)(float a, float b);
using Unary = float (*)(float a);

void binaryDirect(void* target, DataValue* incoming, Binary compute) {
    ArithElement& e = self(target);
    const float a = readFirst(e, incoming);
    const float b = readSecond(e, incoming);
    deliver(e, incoming, compute(a, b), Delivery::Direct);
}

void unaryTail(void* target, DataValue* incoming, Unary compute) {
    ArithElement& e = self(target);
    const float a = readFirst(e, incoming);
    deliver(e, incoming, compute(a), Delivery::Tail);
}

// A bitwise method: both operands truncated, the integer result handed back as a real.
void bitwise(void* target, DataValue* incoming,
             std::int32_t (*compute)(std::int32_t, std::int32_t)) {
    ArithElement& e = self(target);
    const float a = readFirst(e, incoming);
    const float b = readSecond(e, incoming);
    deliver(e, incoming, real(compute(truncateReal(a), truncateReal(b))), Delivery::Direct);
}

// A method with an integer divisor: fails when the truncated divisor is 0.
void integerDivision(void* target, DataValue* incoming,
                     std::int32_t (*compute)(std::int32_t, std::int32_t)) {
    ArithElement& e = self(target);
    const std::int32_t a = truncateReal(readFirst(e, incoming));
    const std::int32_t b = truncateReal(readSecond(e, incoming));
    if (b == 0) {
        fail(e, incoming, Delivery::Direct);
        return;
    }
    deliver(e, incoming, real(compute(a, b)), Delivery::Direct);
}

// The one case where the quotient leaves the 32-bit range: the smallest integer by -1
// keeps its value and leaves no remainder.
bool overflowsDivision(std::int32_t a, std::int32_t b) {
    return a == std::numeric_limits<std::int32_t>::min() && b == -1;
}

// The trigonometric operand: a single-precision product, widened for the library call.
double angle(const ArithElement& e, float a) {
    return static_cast<double>(a * e.angleFactor);
}

// Tangent and cotangent: the denominator is narrowed to single precision first, since
// that narrowed value decides failure; the quotient is formed in double precision.
void quotientOfTrig(void* target, DataValue* incoming, double (*numerator)(double),
                    double (*denominator)(double)) {
    ArithElement& e = self(target);
    const float a = readFirst(e, incoming);
    const float d = static_cast<float>(denominator(angle(e, a)));
    if (d == 0.0f) {
        fail(e, incoming, Delivery::Direct);
        return;
    }
    const float r = static_cast<float>(numerator(angle(e, a)) / static_cast<double>(d));
    deliver(e, incoming, r, Delivery::Direct);
}

void trigDirect(void* target, DataValue* incoming, double (*function)(double)) {
    ArithElement& e = self(target);
    const float a = readFirst(e, incoming);
    deliver(e, incoming, static_cast<float>(function(angle(e, a))), Delivery::Direct);
}

float expSingle(float a) {
    return static_cast<float>(std::exp(static_cast<double>(a)));
}

double libCos(double x) {
    return std::cos(x);
}

double libSin(double x) {
    return std::sin(x);
}

} // namespace

void ArithElement::setErrorResult(float v) {
    errorResult = v;
    resultValue = v;
    failed = false;
}

void ArithElement::setDegrees(std::uint8_t flag) {
    angleFactor = flag != 0 ? degreeFactor : 1.0f;
}

void ArithElement::resetResult() {
    resultValue = errorResult;
    failed = false;
}

void ArithElement::result(void* target, DataValue* value, std::uint16_t) {
    const ArithElement& e = self(target);
    if (e.failed) {
        value->setKindByte(0);
    } else if (e.realResult) {
        setReal(value, e.resultValue);
    } else {
        setInteger(value, truncateReal(e.resultValue));
    }
}

void ArithElement::opAdd(void* target, DataValue* value, std::uint16_t) {
    binaryDirect(target, value, [](float a, float b) { return a + b; });
}

void ArithElement::opSubtract(void* target, DataValue* value, std::uint16_t) {
    binaryDirect(target, value, [](float a, float b) { return a - b; });
}

void ArithElement::opMultiply(void* target, DataValue* value, std::uint16_t) {
    binaryDirect(target, value, [](float a, float b) { return a * b; });
}

void ArithElement::opDivide(void* target, DataValue* value, std::uint16_t) {
    ArithElement& e = self(target);
    const float a = readFirst(e, value);
    const float b = readSecond(e, value);
    if (b == 0.0f) {
        fail(e, value, Delivery::Direct);
        return;
    }
    deliver(e, value, a / b, Delivery::Direct);
}

void ArithElement::opAnd(void* target, DataValue* value, std::uint16_t) {
    bitwise(target, value, [](std::int32_t a, std::int32_t b) { return a & b; });
}

void ArithElement::opOr(void* target, DataValue* value, std::uint16_t) {
    bitwise(target, value, [](std::int32_t a, std::int32_t b) { return a | b; });
}

void ArithElement::opXor(void* target, DataValue* value, std::uint16_t) {
    bitwise(target, value, [](std::int32_t a, std::int32_t b) { return a ^ b; });
}

void ArithElement::opIntDivide(void* target, DataValue* value, std::uint16_t) {
    integerDivision(target, value, [](std::int32_t a, std::int32_t b) {
        return overflowsDivision(a, b) ? a : a / b;
    });
}

void ArithElement::opIntRemainder(void* target, DataValue* value, std::uint16_t) {
    integerDivision(target, value, [](std::int32_t a, std::int32_t b) {
        return overflowsDivision(a, b) ? 0 : a % b;
    });
}

// Only the low byte of the count matters; 32 places or more shift every bit out.
void ArithElement::opShiftLeft(void* target, DataValue* value, std::uint16_t) {
    bitwise(target, value, [](std::int32_t a, std::int32_t b) {
        const int places = b & 255;
        if (places >= 32) {
            return std::int32_t{0};
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << places);
    });
}

// Arithmetic shift: copies of the sign bit enter, so a long shift leaves 0 or -1.
void ArithElement::opShiftRight(void* target, DataValue* value, std::uint16_t) {
    bitwise(target, value, [](std::int32_t a, std::int32_t b) {
        const int places = b & 255;
        if (places >= 32) {
            return a < 0 ? std::int32_t{-1} : std::int32_t{0};
        }
        return a >> places;
    });
}

void ArithElement::opCos(void* target, DataValue* value, std::uint16_t) {
    trigDirect(target, value, libCos);
}

void ArithElement::opSin(void* target, DataValue* value, std::uint16_t) {
    trigDirect(target, value, libSin);
}

void ArithElement::opTan(void* target, DataValue* value, std::uint16_t) {
    quotientOfTrig(target, value, libSin, libCos);
}

void ArithElement::opCot(void* target, DataValue* value, std::uint16_t) {
    quotientOfTrig(target, value, libCos, libSin);
}

// The hyperbolic methods take no angle factor.
void ArithElement::opCosh(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, [](float a) {
        const float e = expSingle(a);
        return (e + 1.0f / e) / 2.0f;
    });
}

void ArithElement::opSinh(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, [](float a) {
        const float e = expSingle(a);
        return (e - 1.0f / e) / 2.0f;
    });
}

// Once exp(2a) overflows, the quotient would be infinity over infinity, a NaN; the
// function itself has reached 1 long before that.
void ArithElement::opTanh(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, [](float a) {
        const float e = expSingle(2.0f * a);
        if (std::isinf(e)) {
            return 1.0f;
        }
        return (e - 1.0f) / (e + 1.0f);
    });
}

void ArithElement::opExp(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, expSingle);
}

void ArithElement::opSquare(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, [](float a) { return a * a; });
}

void ArithElement::opSqrt(void* target, DataValue* value, std::uint16_t) {
    ArithElement& e = self(target);
    const float a = readFirst(e, value);
    if (a < 0.0f) {
        fail(e, value, Delivery::Tail);
        return;
    }
    deliver(e, value, static_cast<float>(std::sqrt(static_cast<double>(a))), Delivery::Tail);
}

// -0.0 < 0.0 is false, so -0.0 comes through unchanged.
void ArithElement::opAbs(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, [](float a) { return a < 0.0f ? -a : a; });
}

// 0.0, -0.0 and NaN pass through.
void ArithElement::opSign(void* target, DataValue* value, std::uint16_t) {
    unaryTail(target, value, [](float a) {
        if (a < 0.0f) {
            return -1.0f;
        }
        return a > 0.0f ? 1.0f : a;
    });
}

void ArithElement::opTruncToMultiple(void* target, DataValue* value, std::uint16_t) {
    ArithElement& e = self(target);
    const float a = readFirst(e, value);
    const float b = readSecond(e, value);
    if (b == 0.0f) {
        fail(e, value, Delivery::Direct);
        return;
    }
    deliver(e, value, real(truncateReal(a / b)) * b, Delivery::Direct);
}

// Ties and NaN take b.
void ArithElement::opMin(void* target, DataValue* value, std::uint16_t) {
    binaryDirect(target, value, [](float a, float b) { return a < b ? a : b; });
}

void ArithElement::opMax(void* target, DataValue* value, std::uint16_t) {
    binaryDirect(target, value, [](float a, float b) { return a > b ? a : b; });
}

void ArithElement::opNone(void*, DataValue*, std::uint16_t) {}

// clang-format off
const LinkHandler ArithElement::methodTable[ArithElement::codeCount] = {
    opAdd, opSubtract, opMultiply, opDivide, opAnd,                   //  0 to  4
    opOr, opXor, opIntDivide, opIntRemainder, opShiftLeft,           //  5 to  9
    opShiftRight, opNone, opCos, opSin, opTan,                       // 10 to 14
    opCot, opNone, opNone, opNone, opCosh,                           // 15 to 19
    opSinh, opTanh, opNone, opNone, opNone,                          // 20 to 24
    opNone, opNone, opNone, opNone, opNone,                          // 25 to 29
    opExp, opSquare, opSqrt, opAbs, opSign,                          // 30 to 34
    opTruncToMultiple, opNone, opNone, opMin, opMax,                 // 35 to 39
};
// clang-format on

LinkHandler ArithElement::methodFor(ArithOp code) {
    const int index = static_cast<int>(code);
    return index < codeCount ? methodTable[index] : opNone;
}

// One element class for a family of 40 operation codes on single-precision reals: the
// basic four, integer bit and division operations, trigonometric and hyperbolic
// functions, exponential, square, root, absolute value, sign, truncation to a multiple,
// minimum and maximum. Which method an instance runs is decided by the link the builder
// makes (methodFor); the methods never look at the operation field.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

// The operation codes. The Reserved codes name methods that do nothing (opNone).
enum class ArithOp : std::uint8_t {
    Add = 0,
    Subtract = 1,
    Multiply = 2,
    Divide = 3,
    And = 4,
    Or = 5,
    Xor = 6,
    IntDivide = 7,
    IntRemainder = 8,
    ShiftLeft = 9,
    ShiftRight = 10,
    Reserved11 = 11,
    Cos = 12,
    Sin = 13,
    Tan = 14,
    Cot = 15,
    Reserved16 = 16,
    Reserved17 = 17,
    Reserved18 = 18,
    Cosh = 19,
    Sinh = 20,
    Tanh = 21,
    Reserved22 = 22,
    Reserved23 = 23,
    Reserved24 = 24,
    Reserved25 = 25,
    Reserved26 = 26,
    Reserved27 = 27,
    Reserved28 = 28,
    Reserved29 = 29,
    Exp = 30,
    Square = 31,
    Sqrt = 32,
    Abs = 33,
    Sign = 34,
    TruncToMultiple = 35,
    Reserved36 = 36,
    Reserved37 = 37,
    Min = 38,
    Max = 39,
};

class ArithElement {
  public:
    static constexpr int codeCount = 40;
    // The single-precision value of 3.1415 / 180 (bit pattern 0x3C8EF921): the factor the
    // stored graphs were built with, slightly short of pi / 180.
    static constexpr float degreeFactor = static_cast<float>(3.1415 / 180.0);

    bool failed = false;
    float resultValue = 0.0f;
    float errorResult = 0.0f;
    // The trigonometric methods multiply their operand by it: 1.0 or degreeFactor.
    float angleFactor = 0.0f;
    ArithOp operation = ArithOp::Add;
    float operand1 = 0.0f;
    float operand2 = 0.0f;
    // Deliver results as Real (true) or as Integer truncated toward zero (false).
    bool realResult = false;
    const Link* onResult = nullptr;
    const Link* onError = nullptr;
    const Link* operand1Source = nullptr;
    const Link* operand2Source = nullptr;

    // Builder operations.
    void setErrorResult(float v);
    void setDegrees(std::uint8_t flag);
    void resetResult();

    // The method for a code; opNone for reserved codes and codes beyond the family.
    static LinkHandler methodFor(ArithOp code);
    static const LinkHandler methodTable[codeCount];

    // The data point: no data while failed, else the result as Real or Integer.
    static void result(void* target, DataValue* value, std::uint16_t index);

    // Two operands, direct delivery.
    static void opAdd(void* target, DataValue* value, std::uint16_t index);
    static void opSubtract(void* target, DataValue* value, std::uint16_t index);
    static void opMultiply(void* target, DataValue* value, std::uint16_t index);
    static void opDivide(void* target, DataValue* value, std::uint16_t index);
    static void opAnd(void* target, DataValue* value, std::uint16_t index);
    static void opOr(void* target, DataValue* value, std::uint16_t index);
    static void opXor(void* target, DataValue* value, std::uint16_t index);
    static void opIntDivide(void* target, DataValue* value, std::uint16_t index);
    static void opIntRemainder(void* target, DataValue* value, std::uint16_t index);
    static void opShiftLeft(void* target, DataValue* value, std::uint16_t index);
    static void opShiftRight(void* target, DataValue* value, std::uint16_t index);
    static void opTruncToMultiple(void* target, DataValue* value, std::uint16_t index);
    static void opMin(void* target, DataValue* value, std::uint16_t index);
    static void opMax(void* target, DataValue* value, std::uint16_t index);
    // One operand, direct delivery.
    static void opCos(void* target, DataValue* value, std::uint16_t index);
    static void opSin(void* target, DataValue* value, std::uint16_t index);
    static void opTan(void* target, DataValue* value, std::uint16_t index);
    static void opCot(void* target, DataValue* value, std::uint16_t index);
    // One operand, delivered by tail firing into the incoming value.
    static void opCosh(void* target, DataValue* value, std::uint16_t index);
    static void opSinh(void* target, DataValue* value, std::uint16_t index);
    static void opTanh(void* target, DataValue* value, std::uint16_t index);
    static void opExp(void* target, DataValue* value, std::uint16_t index);
    static void opSquare(void* target, DataValue* value, std::uint16_t index);
    static void opSqrt(void* target, DataValue* value, std::uint16_t index);
    static void opAbs(void* target, DataValue* value, std::uint16_t index);
    static void opSign(void* target, DataValue* value, std::uint16_t index);
    // Reads nothing, changes nothing, fires nothing.
    static void opNone(void* target, DataValue* value, std::uint16_t index);
};

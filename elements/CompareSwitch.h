// A two-way branch: reads two operands as whole values, compares them under a code and
// hands the value it was given, exactly as it arrived, on to onTrue or onFalse. The
// first operand's kind decides the comparison: integers and reals numerically, strings
// by content for equality and by length for order.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

enum class CompareOp : std::uint8_t {
    Equal = 0,
    Less = 1,
    Greater = 2,
    LessOrEqual = 3,
    GreaterOrEqual = 4,
    NotEqual = 5,
};

class CompareSwitch {
  public:
    // Codes above NotEqual never hold.
    CompareOp comparison = CompareOp::Equal;
    DataValue operand1;
    DataValue operand2;
    const Link* operand1Source = nullptr;
    const Link* operand2Source = nullptr;
    const Link* onTrue = nullptr;
    const Link* onFalse = nullptr;

    // The chosen event runs after compare returns, from the same firing loop.
    static void compare(void* target, DataValue* incoming, std::uint16_t index);
    // Pure: reads both values and changes neither. A left operand with no data, or of a
    // kind other than Integer, Real and String, never holds.
    static bool compareValues(const DataValue& left, const DataValue& right, CompareOp code);
};

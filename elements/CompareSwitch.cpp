// Reading the operands, the comparison by the left operand's kind, and the hand-on.
// Operand reading may consume the incoming value, so a copy taken on entry is what the
// chosen event receives.
#include "elements/CompareSwitch.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"

namespace {

// Orders by the code's table; a code beyond it never holds.
template <typename T>
bool ordered(const T& left, const T& right, CompareOp code) {
    switch (code) {
    case CompareOp::Equal:
        return left == right;
    case CompareOp::Less:
        return left < right;
    case CompareOp::Greater:
        return left > right;
    case CompareOp::LessOrEqual:
        return left <= right;
    case CompareOp::GreaterOrEqual:
        return left >= right;
    case CompareOp::NotEqual:
        return left != right;
    }
    return false;
}

// Strings are equal by content; their order is the order of their lengths.
bool compareTexts(const WString& left, const WString& right, CompareOp code) {
    switch (code) {
    case CompareOp::Equal:
        return textEquals(left, right);
    case CompareOp::NotEqual:
        return !textEquals(left, right);
    default:
        return ordered(left.length(), right.length(), code);
    }
}

} // namespace

bool CompareSwitch::compareValues(const DataValue& left, const DataValue& right, CompareOp code) {
    if (left.is(ValueKind::Integer)) {
        return ordered(left.integer, right.asInteger(), code);
    }
    if (left.is(ValueKind::Real)) {
        // Widening both keeps the single-precision outcome, NaN included.
        return ordered(static_cast<double>(left.real), static_cast<double>(right.asReal()), code);
    }
    if (left.is(ValueKind::String)) {
        return compareTexts(left.string, right.asString(), code);
    }
    return false;
}

void CompareSwitch::compare(void* target, DataValue* incoming, std::uint16_t) {
    CompareSwitch* sw = static_cast<CompareSwitch*>(target);
    const DataValue saved(*incoming);
    const DataValue left = readValue(incoming, sw->operand1Source, &sw->operand1);
    const DataValue right = readValue(incoming, sw->operand2Source, &sw->operand2);
    const bool holds = compareValues(left, right, sw->comparison);
    tailCopy(incoming, holds ? sw->onTrue : sw->onFalse, saved);
}

// The tagged value: its conversions (past the inline ones) and comparison. A kind byte that is
// not one of the plain kinds (a Word, or one carrying the continue flag) converts to
// zero, "no index", 0.0 or empty, and never compares equal.
#include "runtime/DataValue.h"

#include <cmath>
#include <utility>

std::int32_t truncateReal(float x) {
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(x)) {
        return 0;
    }
    // The bound is 2^31, which a float holds exactly, while INT32_MAX has no exact float. The
    // largest float below it, 2147483520, still converts.
    if (x >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (x <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(x);
}

// asInteger comes here only after ruling out Integer, so that kind needs no case.
std::int32_t DataValue::integerOfOtherKind() const {
    switch (kind) {
    case ValueKind::String:
        return textToInteger(string);
    case ValueKind::Real:
        return truncateReal(real);
    default:
        return 0;
    }
}

std::int32_t DataValue::asIndex() const {
    switch (kind) {
    case ValueKind::Integer:
        return integer;
    case ValueKind::String:
        return string.isEmpty() ? -1 : textToInteger(string);
    case ValueKind::Real:
        // A NaN becomes index 0 here, not "no index".
        return truncateReal(real);
    default:
        return -1;
    }
}

// Integer and Real never arrive here, as asReal answers them inline.
float DataValue::realOfOtherKind() const {
    switch (kind) {
    case ValueKind::String:
        return textToReal(string);
    default:
        return 0.0f;
    }
}

WString DataValue::asString() const {
    switch (kind) {
    case ValueKind::Integer:
        return integerToText(integer);
    case ValueKind::String:
        return string;
    case ValueKind::Real:
        return realToText(real);
    default:
        return WString();
    }
}

WString DataValue::takeString() {
    if (kind == ValueKind::String) {
        // The kind stays String although its text has moved out, so the value should not be read
        // for its text again.
        return std::move(string);
    }
    return asString();
}

bool DataValue::isTrue() const {
    // No data, an empty string and a Real 0.0 are all true, and so is an Integer 0 whose kind byte
    // carries the continue flag.
    return kind != ValueKind::Integer || integer != 0;
}

bool equals(const DataValue& a, const DataValue& b) {
    // Nothing is converted for the comparison: Integer 1 and Real 1.0 differ. The chain plays no
    // part.
    if (a.kindByte() != b.kindByte()) {
        return false;
    }
    switch (a.kind) {
    case ValueKind::None:
        return true;
    case ValueKind::Integer:
        return a.integer == b.integer;
    case ValueKind::String:
        return textEquals(a.string, b.string);
    case ValueKind::Real:
        // As usual for floats, NaN differs even from itself, while 0.0 equals -0.0.
        return a.real == b.real;
    default:
        return false;
    }
}

DataValue makeString(const char16_t* text) {
    DataValue v;
    setString(&v, WString(text));
    return v;
}

DataValue makeInteger(std::int32_t n) {
    DataValue v;
    setInteger(&v, n);
    return v;
}

void setString(DataValue* v, const WString& s) {
    v->kind = ValueKind::String;
    v->string.assign(s);
}

void setString(DataValue* v, WString&& s) {
    v->kind = ValueKind::String;
    v->string = std::move(s);
}

// The tagged value that travels along links: a kind byte (with the continue flag in bit
// 7), an integer, a string, a real and the chain link of a tail firing. Conversions
// between kinds are total and never change the value they read.
#pragma once

#include "runtime/WString.h"

#include <cstdint>

struct Link;

enum class ValueKind : std::uint8_t { None = 0, Integer = 1, String = 2, Real = 3, Word = 10 };

// Set by a tail firing: the firing loop continues with the value's chain link.
constexpr std::uint8_t ContinueFlag = 0x80;

struct DataValue {
    ValueKind kind;
    std::int32_t integer;
    WString string;
    float real;
    const Link* chain;

    // Kind None, empty string; the other fields start at zero. Inline, as the copies
    // below, because every firing and every operand request makes one.
    DataValue() : kind(ValueKind::None), integer(0), string(), real(0.0f), chain(nullptr) {}
    // Copies all five fields, the chain included.
    DataValue(const DataValue& other)
        : kind(other.kind), integer(other.integer), string(other.string), real(other.real),
          chain(other.chain) {}
    // Copies kind, integer, string and real; the target keeps its own chain (it belongs
    // to the firing in progress on this value).
    DataValue& operator=(const DataValue& other) {
        kind = other.kind;
        integer = other.integer;
        string.assign(other.string);
        real = other.real;
        return *this;
    }
    ~DataValue() = default;

    std::uint8_t kindByte() const { return static_cast<std::uint8_t>(kind); }
    void setKindByte(std::uint8_t byte) { kind = static_cast<ValueKind>(byte); }
    // True when the kind byte is exactly k (a flagged byte is never a plain kind).
    bool is(ValueKind k) const { return kind == k; }

    // The two numeric kinds are read inline: the arithmetic reads its operands this way.
    std::int32_t asInteger() const {
        return kind == ValueKind::Integer ? integer : integerOfOtherKind();
    }
    // Like asInteger, but "no index" (-1) for no data, an empty string or an unknown kind.
    std::int32_t asIndex() const;
    float asReal() const {
        if (kind == ValueKind::Real) {
            return real;
        }
        return kind == ValueKind::Integer ? static_cast<float>(integer) : realOfOtherKind();
    }
    WString asString() const;
    // asString for a value about to be dropped: a String's text moves out of it.
    WString takeString();
    // False only for an Integer equal to 0.
    bool isTrue() const;

  private:
    std::int32_t integerOfOtherKind() const;
    float realOfOtherKind() const;
};

// Same kind byte and same payload; a Word or a flagged kind is never equal.
bool equals(const DataValue& a, const DataValue& b);
DataValue makeString(const char16_t* text);
DataValue makeInteger(std::int32_t n);
// Each setter writes the kind byte whole (clearing ContinueFlag) and leaves the other
// payload fields alone.
inline void setInteger(DataValue* v, std::int32_t n) {
    v->kind = ValueKind::Integer;
    v->integer = n;
}

inline void setReal(DataValue* v, float x) {
    v->kind = ValueKind::Real;
    v->real = x;
}

void setString(DataValue* v, const WString& s);
// A text the caller no longer needs moves into the value.
void setString(DataValue* v, WString&& s);

// A real as an integer: truncated toward zero, NaN as 0, and clamped to the 32-bit range
// where the real lies beyond it.
std::int32_t truncateReal(float x);

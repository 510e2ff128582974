// How a method takes an operand: from its connected data link, else from a non-zero
// property (the default), else by consuming the incoming data (its kind becomes None).
// So the first operand without link or property takes the incoming data and the ones
// read after it find kind None.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

std::int32_t readInteger(DataValue* incoming, const Link* source, std::int32_t deflt);
// A default equal to 0.0 (so -0.0 too) counts as zero.
float readReal(DataValue* incoming, const Link* source, float deflt);
WString readString(DataValue* incoming, const Link* source, const WString& deflt);
// As readInteger; a result with bit 31 set names the system colour of its low byte, and
// the resolved COLORREF is returned.
std::int32_t readColour(DataValue* incoming, const Link* source, std::int32_t deflt);
// deflt may be null (no default); a null default or one of kind None takes the incoming
// value whatever its kind.
DataValue readValue(DataValue* incoming, const Link* source, const DataValue* deflt);
// Takes only a value whose kind byte is exactly Word.
std::uint32_t readWord(DataValue* incoming, const Link* source, std::uint32_t deflt);

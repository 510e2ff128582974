// A switch on one fixed value: incoming data equal to it (same kind, same payload)
// fires onEqual with no data; anything else is forwarded, as the very value handed in,
// to onNotEqual.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class EqualitySwitch {
  public:
    DataValue compareValue;
    const Link* onEqual = nullptr;
    const Link* onNotEqual = nullptr;

    static void check(void* target, DataValue* incoming, std::uint16_t index);
};

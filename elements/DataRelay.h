// Turns an event into data: each call throws the data that came with it away, fetches a
// value from the data input (or takes the default when none is connected) and fires it
// on onData.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class DataRelay {
  public:
    // Used when no source is connected and it holds data.
    DataValue defaultValue;
    const Link* source = nullptr;
    const Link* onData = nullptr;

    // The caller's value ends as no data.
    static void relay(void* target, DataValue* incoming, std::uint16_t index);
};

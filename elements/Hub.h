// The event fan-out: every firing of any input fires all outputs in index order, each
// with a fresh copy of the data as it arrived. Output i and everything it sets off finish
// before output i + 1 starts. The hub keeps no state beyond its links and never
// tail-fires.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class Hub {
  public:
    std::uint8_t outputCount = 0;
    // One link per output, in firing order; a null entry is an unconnected output.
    const Link** outputs = nullptr;

    Hub() = default;
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // A new array of n null outputs. The count is one byte, so n is clamped to 0..255.
    void setOutputCount(int n);

    // Every input point; the index is ignored and the incoming value never changes.
    static void fireOutputs(void* target, DataValue* value, std::uint16_t index);
};

// A cell that remembers the last value stored into it, can be reset to its default,
// announces every store and reset, and answers reads with what it holds. It never
// consumes the data it is handed.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class MemoryCell {
  public:
    DataValue value;
    DataValue defaultValue;
    const Link* onChange = nullptr;

    // Builder: the default becomes v and the cell holds it. Nothing is fired.
    void setDefault(const DataValue& v);

    // value := incoming, whatever its kind; then onChange with a copy.
    static void store(void* target, DataValue* incoming, std::uint16_t index);
    // value := defaultValue; then onChange with a copy. The incoming data is ignored.
    static void reset(void* target, DataValue* incoming, std::uint16_t index);
    // The data output: fills the requester's value with the stored one.
    static void read(void* target, DataValue* requester, std::uint16_t index);
};

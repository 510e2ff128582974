// Repeats part of the graph a counted number of times: fires onIndex for every index
// from a start toward an end bound in fixed steps, then hands the index that ended the
// run to onDone by tail firing. stop, called from an onIndex handler, ends the run after
// the pass in progress. The run never wraps around the 32-bit range, and no pass runs at
// an excluded bound, however near the range's ends it lies.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class CountLoop {
  public:
    std::int32_t counter = 0;
    std::int32_t first = 0;
    // The last index the run may reach. It is kept in 64 bits because an excluded bound
    // at either end of the 32-bit range puts it one step outside that range.
    std::int64_t limit = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t step = 0;
    // The end bound itself is one of the indices.
    bool includeEnd = false;
    // The incoming value may serve as an operand; otherwise loop discards it first.
    bool keepData = false;
    const Link* startSource = nullptr;
    const Link* endSource = nullptr;
    const Link* onIndex = nullptr;
    const Link* onDone = nullptr;

    static void loop(void* target, DataValue* incoming, std::uint16_t index);
    // limit = counter; the value handed in is left as it is.
    static void stop(void* target, DataValue* incoming, std::uint16_t index);
    // The data point: the counter as an Integer.
    static void currentIndex(void* target, DataValue* value, std::uint16_t index);

  private:
    void runPasses(std::int32_t stride);
};

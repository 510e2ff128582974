// The counting loop. counter and limit are read from the element afresh for every test
// and every firing, because an onIndex handler may change them (through stop, or a
// nested run of the same loop). The limit is computed in 64 bits, so an excluded bound
// at the edge of the range stays excluded; a run whose next index would lie beyond the
// 32-bit range ends at the bound instead of wrapping.
#include "elements/CountLoop.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();

// The saturated sum, and whether it had to saturate.
std::int32_t saturatedSum(std::int64_t a, std::int64_t b, bool* clipped) {
    const std::int64_t sum = a + b;
    *clipped = sum < lowest || sum > highest;
    return static_cast<std::int32_t>(std::clamp(sum, lowest, highest));
}

} // namespace

void CountLoop::runPasses(std::int32_t stride) {
    for (;;) {
        const bool inRange = stride > 0 ? counter <= limit : counter >= limit;
        if (!inRange) {
            return;
        }
        fireInteger(onIndex, counter);
        bool clipped = false;
        counter = saturatedSum(counter, stride, &clipped);
        if (clipped) {
            return;
        }
    }
}

void CountLoop::loop(void* target, DataValue* incoming, std::uint16_t) {
    CountLoop* self = static_cast<CountLoop*>(target);
    if (!self->keepData) {
        incoming->setKindByte(0);
    }
    // The start is read before the end, so it is the one that may take incoming data.
    self->first = readInteger(incoming, self->startSource, self->start);
    self->limit = readInteger(incoming, self->endSource, self->end);
    const std::int32_t stride = self->step;
    if (!self->includeEnd) {
        self->limit -= stride;
    }
    self->counter = self->first;
    if (stride != 0) {
        self->runPasses(stride);
    }
    tailInteger(incoming, self->onDone, self->counter);
}

void CountLoop::stop(void* target, DataValue*, std::uint16_t) {
    CountLoop* self = static_cast<CountLoop*>(target);
    self->limit = self->counter;
}

void CountLoop::currentIndex(void* target, DataValue* value, std::uint16_t) {
    setInteger(value, static_cast<CountLoop*>(target)->counter);
}

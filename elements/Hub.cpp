// The hub's output array and its firing. What one output's handlers do to their copy
// (consume it, fill it, tail-fire into it) must never reach the next output, so the copy
// is assigned afresh before every dispatch.
#include "elements/Hub.h"

#include "runtime/Dispatch.h"

#include <algorithm>

Hub::~Hub() {
    delete[] outputs;
}

void Hub::setOutputCount(int n) {
    const int count = std::clamp(n, 0, 255);
    delete[] outputs;
    outputs = count > 0 ? new const Link*[count]() : nullptr;
    outputCount = static_cast<std::uint8_t>(count);
}

void Hub::fireOutputs(void* target, DataValue* value, std::uint16_t) {
    Hub* hub = static_cast<Hub*>(target);
    DataValue copy;
    // Count and array are read afresh on every pass, so a handler that rebuilds the
    // outputs is never left holding a released array.
    for (int i = 0; i < hub->outputCount; ++i) {
        copy = *value;
        dispatch(hub->outputs[i], &copy);
    }
}

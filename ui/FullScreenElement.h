// Shows or hides the shell's input-panel button for a window. Any value but the integer
// 0 shows it; the window is the one windowSource yields, else the incoming integer.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class FullScreenElement final {
  public:
    FullScreenElement();

    static void apply(void* target, DataValue* value, std::uint16_t index);

    const Link* windowSource;
};

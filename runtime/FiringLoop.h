// The body of the firing loop, as a template so that a benchmark can build the same loop
// without the trace branch beside the one the program runs. The loop follows tail
// firings without recursion, counts how deeply firings are nested inside handlers, and
// drops a firing that would nest deeper than the bound.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/FiringTrace.h"
#include "runtime/Link.h"

#include <cstdint>

// Far above anything the tool's graph reaches (a ping run nests ten firings
// deep), and far below what overflows the stack, sanitizer builds included.
constexpr int maxFiringNesting = 1000;

// Firings in progress on the one user-interface thread.
extern int firingNesting;

template <bool Traceable>
void runChain(const Link* link, DataValue* value) {
    if (firingNesting >= maxFiringNesting) [[unlikely]] {
        // A graph wired into a loop: this firing goes nowhere and the process goes on.
        return;
    }
    ++firingNesting;
    while (link != nullptr) {
        if constexpr (Traceable) {
            if (firingTraceOn) [[unlikely]] {
                traceFiring(link, *value);
            }
        }
        link->handler(link->target, value, link->index);
        const std::uint8_t kind = value->kindByte();
        if ((kind & ContinueFlag) == 0) {
            break;
        }
        value->setKindByte(static_cast<std::uint8_t>(kind - ContinueFlag));
        link = value->chain;
    }
    --firingNesting;
}

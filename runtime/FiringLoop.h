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
// The depth past which a firing is dropped: maxFiringNesting, or 0 while a runaway
// cascade unwinds (see dropFiring).
extern int firingLimit;
// Firings dropped since the outermost firing began.
extern int firingsDropped;

// A graph wired into a loop: this firing goes nowhere and the process goes on. A loop
// that fans out (a hub whose two outputs both lead back to it) would still make some
// 2^1000 calls below the bound, so once as many firings as the bound have been dropped
// in one outermost firing, every nested firing is dropped until it returns.
void dropFiring();
// The outermost firing returned after drops: one line on standard error says the chain
// was cut, and the next firing starts with the whole bound.
void endDroppedFirings();

template <bool Traceable>
void runChain(const Link* link, DataValue* value) {
    if (firingNesting >= firingLimit) [[unlikely]] {
        dropFiring();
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
    if (firingsDropped != 0 && firingNesting == 0) [[unlikely]] {
        endDroppedFirings();
    }
}

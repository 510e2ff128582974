// The growable array of start hooks. Each append makes a new array one entry longer,
// which is cheap for the one or two forms a program has.
#include "ui/StartHandlers.h"

#include "platform/core/CoreServices.h"

StartHandlers startHandlers;

StartHandlers::StartHandlers() : entries(nullptr), count(0) {}

void StartHandlers::append(WindowHook* hook) {
    auto* grown = static_cast<WindowHook**>(heapAllocate(sizeof(WindowHook*) * (count + 1)));
    for (std::int32_t i = 0; i < count; ++i) {
        grown[i] = entries[i];
    }
    grown[count] = hook;
    heapRelease(entries);
    entries = grown;
    ++count;
}

void StartHandlers::runAll() const {
    // The count is read again each time round, so a handler that initialises another
    // form sees that form started too.
    for (std::int32_t i = 0; i < count; ++i) {
        callHook(entries[i], 0);
    }
}

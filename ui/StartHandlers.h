// The process-wide list of hooks that the form's run operation calls before the message
// loop starts: one per initialised form, in the order the forms were initialised. The
// list only grows; it is never cleared.
#pragma once

#include "ui/WindowHook.h"

#include <cstdint>

class StartHandlers {
  public:
    StartHandlers();

    // Grows the list by exactly one entry.
    void append(WindowHook* hook);
    // Calls every entry in order with no argument; an empty entry is skipped.
    void runAll() const;

    WindowHook** entries;
    std::int32_t count;
};

extern StartHandlers startHandlers;

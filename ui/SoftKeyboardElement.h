// Raises the shell's soft input panel for the main window whenever its show method is
// called, whatever data arrives. It keeps no state.
#pragma once

#include "runtime/DataValue.h"

#include <cstdint>

class SoftKeyboardElement final {
  public:
    static void show(void* target, DataValue* value, std::uint16_t index);
};

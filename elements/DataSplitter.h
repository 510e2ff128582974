// The data fan-out: any number of readers ask the splitter, and every read is passed on
// to the one shared source, which fills the reader's own value in place. Without a
// source a read yields no data.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>

class DataSplitter {
  public:
    // The provider that answers every read; null means none.
    const Link* source = nullptr;

    // The data output, under any reader index.
    static void answerRead(void* target, DataValue* value, std::uint16_t index);
};

// Puts a text together piece by piece in room of its own (inside the builder for a line
// of the log, on the heap beyond that) and makes one string of it at the end, so that a
// text of many pieces costs one string buffer rather than one for every piece.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/WString.h"

#include <cstdint>
#include <cstring>

class TextBuilder {
  public:
    TextBuilder();
    ~TextBuilder();
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    void append(const char16_t* text, std::int32_t n) {
        if (n > 0) {
            if (used + n > capacity) {
                grow(used + n);
            }
            std::memcpy(chars + used, text, static_cast<std::size_t>(n) * 2);
            used += n;
        }
    }
    void append(char16_t c) { append(&c, 1); }
    void append(const WString& s) { append(s.chars(), s.length()); }
    // The value's text exactly as DataValue::asString gives it.
    void appendValue(const DataValue& value);

    // A string of the text so far.
    WString text() const;

  private:
    static constexpr std::int32_t roomCapacity = 96;

    void grow(std::int64_t needed);

    char16_t* chars;
    std::int64_t used;
    std::int64_t capacity;
    char16_t room[roomCapacity];
};

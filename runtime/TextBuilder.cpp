// The builder's room and its growth, and a value's text written straight into it. A text
// past the 32-bit range cannot become a string, so growing toward it is treated as the
// heap running out, as a string's own buffer is.
#include "runtime/TextBuilder.h"

#include "platform/core/CoreServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

TextBuilder::TextBuilder() : chars(room), used(0), capacity(roomCapacity) {}

TextBuilder::~TextBuilder() {
    if (chars != room) {
        heapRelease(chars);
    }
}

void TextBuilder::grow(std::int64_t needed) {
    if (needed > INT32_MAX - 1) {
        heapAllocate(SIZE_MAX);
    }
    const std::int64_t wanted = std::min<std::int64_t>(std::max(needed, capacity * 2), INT32_MAX);
    auto* bigger = static_cast<char16_t*>(heapAllocate(static_cast<std::size_t>(wanted) * 2));
    std::memcpy(bigger, chars, static_cast<std::size_t>(used) * 2);
    if (chars != room) {
        heapRelease(chars);
    }
    chars = bigger;
    capacity = wanted;
}

void TextBuilder::appendValue(const DataValue& value) {
    switch (value.kind) {
    case ValueKind::Integer: {
        char16_t digits[16];
        _itow(value.integer, digits, 10);
        append(digits, wideLength(digits));
        return;
    }
    case ValueKind::String:
        append(value.string);
        return;
    case ValueKind::Real:
        append(realToText(value.real));
        return;
    default:
        return;
    }
}

WString TextBuilder::text() const {
    return WString(chars, static_cast<std::int32_t>(used));
}

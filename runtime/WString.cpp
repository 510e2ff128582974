// The string itself: construction, copying, and the in-place edits with their exact
// buffer rules (append and insertAt always reallocate, deleteRange never, assign only to
// grow). Text/number conversions live in TextConversions.cpp.
#include "runtime/WString.h"

#include "platform/core/CoreServices.h"

#include <cstdint>
#include <cstring>

namespace {

// A buffer for n characters and the terminator. A length past the 32-bit range cannot
// be represented, so it is treated as the heap running out.
char16_t* newBuffer(std::int64_t n) {
    if (n > INT32_MAX - 1) {
        return static_cast<char16_t*>(heapAllocate(SIZE_MAX));
    }
    return static_cast<char16_t*>(heapAllocate(static_cast<std::size_t>(n + 1) * 2));
}

char16_t* copyOf(const char16_t* text, std::int32_t n) {
    char16_t* buffer = newBuffer(n);
    std::memcpy(buffer, text, static_cast<std::size_t>(n) * 2);
    buffer[n] = 0;
    return buffer;
}

const char16_t emptyText[1] = {0};

} // namespace

WString::WString() : text(copyOf(emptyText, 0)), count(0) {}

WString::WString(const char16_t* other) : text(nullptr), count(wideLength(other)) {
    text = copyOf(other != nullptr ? other : emptyText, count);
}

WString::WString(const WString& other)
    : text(copyOf(other.text, other.count)), count(other.count) {}

WString::WString(WString&& other) noexcept : text(other.text), count(other.count) {
    other.text = copyOf(emptyText, 0);
    other.count = 0;
}

WString::~WString() {
    heapRelease(text);
}

WString& WString::operator=(const WString& other) {
    assign(other);
    return *this;
}

WString& WString::operator=(WString&& other) noexcept {
    if (this != &other) {
        heapRelease(text);
        text = other.text;
        count = other.count;
        other.text = copyOf(emptyText, 0);
        other.count = 0;
    }
    return *this;
}

void WString::assign(const char16_t* other) {
    if (other == nullptr) {
        other = emptyText;
    }
    std::int32_t n = wideLength(other);
    if (n > count) {
        char16_t* grown = copyOf(other, n);
        heapRelease(text);
        text = grown;
    } else {
        // The source may lie inside this very buffer, so move rather than copy.
        std::memmove(text, other, static_cast<std::size_t>(n) * 2);
        text[n] = 0;
    }
    count = n;
}

void WString::assign(const WString& other) {
    assign(other.text);
}

void WString::append(const WString& other) {
    char16_t* joined = newBuffer(static_cast<std::int64_t>(count) + other.count);
    std::memcpy(joined, text, static_cast<std::size_t>(count) * 2);
    std::memcpy(joined + count, other.text, static_cast<std::size_t>(other.count) * 2);
    joined[count + other.count] = 0;
    heapRelease(text);
    text = joined;
    count += other.count;
}

void WString::deleteRange(std::int32_t pos, std::int32_t n) {
    if (pos < 1 || pos > count) {
        return;
    }
    if (n <= 0) {
        n = 1;
    }
    if (n > count - pos + 1) {
        n = count - pos + 1;
    }
    // The tail moves down together with its terminator.
    std::memmove(text + pos - 1, text + pos - 1 + n,
                 static_cast<std::size_t>(count - (pos - 1) - n + 1) * 2);
    count -= n;
}

void WString::insertAt(std::int32_t index, const WString& other) {
    if (index < 0) {
        index = 0;
    }
    if (index > count) {
        index = count;
    }
    char16_t* joined = newBuffer(static_cast<std::int64_t>(count) + other.count);
    std::memcpy(joined, text, static_cast<std::size_t>(index) * 2);
    std::memcpy(joined + index, other.text, static_cast<std::size_t>(other.count) * 2);
    std::memcpy(joined + index + other.count, text + index,
                static_cast<std::size_t>(count - index + 1) * 2);
    heapRelease(text);
    text = joined;
    count += other.count;
}

void WString::replaceAll(const WString& pattern, const WString& replacement) {
    // Private copies, in case either argument is this string itself.
    const WString what(pattern);
    const WString with(replacement);
    std::int32_t p = find(what, 1);
    while (p > 0) {
        deleteRange(p, what.count);
        insertAt(p - 1, with);
        p = find(what, p + with.count);
    }
}

WString WString::splitFirst(const WString& separator) {
    std::int32_t p = find(separator, 1);
    if (p == 0) {
        return *this;
    }
    WString head = substring(1, p - 1);
    // Only the separator's first character goes with the head.
    deleteRange(1, p);
    return head;
}

WString WString::substring(std::int32_t pos, std::int32_t n) const {
    WString result;
    if (pos < 1 || pos > count || n == 0) {
        return result;
    }
    if (n < 0) {
        n = 1;
    }
    if (n > count - pos + 1) {
        n = count - pos + 1;
    }
    heapRelease(result.text);
    result.text = copyOf(text + pos - 1, n);
    result.count = n;
    return result;
}

std::int32_t WString::find(const WString& pattern, std::int32_t from) const {
    // No caller passes a start below 1; it reads as the start of the text.
    if (from < 1) {
        from = 1;
    }
    if (from > count) {
        return 0;
    }
    const char16_t* hit = wcsstr(text + from - 1, pattern.text);
    return hit == nullptr ? 0 : static_cast<std::int32_t>(hit - text) + 1;
}

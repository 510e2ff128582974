// The string itself: construction, copying, and the in-place edits with their exact
// buffer rules (append and insertAt always build the text anew, deleteRange never moves
// it, assign only to grow), over the string's own room for one character and a small
// per-thread cache of short heap buffers. Text/number conversions live in
// TextConversions.cpp.
#include "runtime/WString.h"

#include "platform/core/CoreServices.h"

#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A text too long to live inside the string takes a buffer from a small per-thread
// cache in front of the heap: the lines and numbers a request builds and drops are
// short (a log line is some 40 characters), and the general heap made their buffers
// most of the cost. Each block carries its capacity in a header in front of the
// characters, so a released buffer goes back to the list for its exact size: a string
// still gets exactly the characters it asks for, and only blocks made here are ever
// handed back here.
struct BlockHeader {
    std::int64_t capacity; // In characters, the terminator included; 8 bytes keep the
                           // characters aligned as the heap aligns them.
};

constexpr std::int32_t cachedCapacity = 64; // Characters; longer buffers go to the heap.
constexpr int blocksPerCapacity = 8;
// What the free blocks of one thread may hold in all, headers included.
constexpr std::int32_t cachedBytesBound = 8 * 1024;

std::int32_t blockBytes(std::int64_t capacity) {
    return static_cast<std::int32_t>(sizeof(BlockHeader) + capacity * 2);
}

// A stack of free blocks per capacity rather than a list threaded through the blocks:
// taking or returning one touches no block, which keeps the firing path short.
struct BufferCache {
    BlockHeader* blocks[cachedCapacity + 1][blocksPerCapacity];
    std::uint8_t held[cachedCapacity + 1];
    std::int32_t heldBytes;
    bool armed;  // The drain at thread exit is registered.
    bool closed; // The thread is ending: release straight to the heap.
};

// Trivially destructible, so it stays usable while the thread's other objects (and, on
// the main thread, the static ones after them) release their strings.
constinit thread_local BufferCache cache{};

// Under AddressSanitizer the characters of a cached block are poisoned, so that a string
// used after its release is still caught although the heap never sees the block go.
void poison([[maybe_unused]] BlockHeader* block) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(block + 1, static_cast<std::size_t>(block->capacity) * 2);
#endif
}

void unpoison([[maybe_unused]] BlockHeader* block) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block + 1, static_cast<std::size_t>(block->capacity) * 2);
#endif
}

void drainCache() {
    for (std::int32_t c = 1; c <= cachedCapacity; ++c) {
        while (cache.held[c] > 0) {
            BlockHeader* block = cache.blocks[c][--cache.held[c]];
            unpoison(block);
            heapRelease(block);
        }
    }
    cache.heldBytes = 0;
    cache.closed = true;
}

struct CacheDrain {
    ~CacheDrain() { drainCache(); }
};

// A buffer for n characters and the terminator. A length past the 32-bit range cannot
// be represented, so it is treated as the heap running out.
char16_t* newBuffer(std::int64_t n) {
    if (n > INT32_MAX - 1) {
        return static_cast<char16_t*>(heapAllocate(SIZE_MAX));
    }
    const std::int64_t capacity = n + 1;
    BlockHeader* block;
    if (capacity <= cachedCapacity && cache.held[capacity] > 0) {
        block = cache.blocks[capacity][--cache.held[capacity]];
        cache.heldBytes -= blockBytes(capacity);
        unpoison(block);
    } else {
        block = static_cast<BlockHeader*>(
            heapAllocate(sizeof(BlockHeader) + static_cast<std::size_t>(capacity) * 2));
        block->capacity = capacity;
    }
    return reinterpret_cast<char16_t*>(block + 1);
}

void releaseBuffer(char16_t* text) {
    BlockHeader* block = reinterpret_cast<BlockHeader*>(text) - 1;
    const std::int64_t capacity = block->capacity;
    if (capacity > cachedCapacity || cache.held[capacity] == blocksPerCapacity ||
        cache.heldBytes + blockBytes(capacity) > cachedBytesBound || cache.closed) {
        heapRelease(block);
        return;
    }
    if (!cache.armed) {
        cache.armed = true;
        thread_local CacheDrain drain;
    }
    cache.blocks[capacity][cache.held[capacity]++] = block;
    cache.heldBytes += blockBytes(capacity);
    poison(block);
}

const char16_t emptyText[1] = {0};

} // namespace

WString::WString(const char16_t* other) : text(local), count(0), local{0, 0} {
    if (other != nullptr) {
        assign(other);
    }
}

WString::WString(const char16_t* other, std::int32_t length) : text(local), count(0), local{0, 0} {
    if (length > 0) {
        rebuild(other, length, emptyText, 0, emptyText, 0);
    }
}

WString::WString(WString&& other) noexcept : text(local), count(0), local{0, 0} {
    takeFrom(other);
}

void WString::releaseHeapBuffer() {
    releaseBuffer(text);
}

WString& WString::operator=(WString&& other) noexcept {
    if (this != &other) {
        dropBuffer();
        takeFrom(other);
    }
    return *this;
}

void WString::dropBuffer() {
    if (!isLocal()) {
        releaseBuffer(text);
        text = local;
    }
    local[0] = 0;
    count = 0;
}

void WString::takeFrom(WString& other) {
    if (other.isLocal()) {
        std::memcpy(local, other.local, sizeof local);
    } else {
        text = other.text;
        other.text = other.local;
    }
    count = other.count;
    other.local[0] = 0;
    other.count = 0;
}

void WString::rebuild(const char16_t* first, std::int32_t firstCount, const char16_t* second,
                      std::int32_t secondCount, const char16_t* third, std::int32_t thirdCount) {
    const std::int64_t n = std::int64_t{firstCount} + secondCount + thirdCount;
    if (n < localCapacity) {
        // At most one character: the pieces may lie in the very space it goes to, so it
        // is read before the old buffer goes.
        const char16_t c = firstCount > 0    ? *first
                           : secondCount > 0 ? *second
                           : thirdCount > 0  ? *third
                                             : 0;
        dropBuffer();
        local[0] = c;
        local[1] = 0;
        count = static_cast<std::int32_t>(n);
        return;
    }
    char16_t* joined = newBuffer(n);
    std::memcpy(joined, first, static_cast<std::size_t>(firstCount) * 2);
    if (secondCount > 0) {
        std::memcpy(joined + firstCount, second, static_cast<std::size_t>(secondCount) * 2);
    }
    if (thirdCount > 0) {
        std::memcpy(joined + firstCount + secondCount, third,
                    static_cast<std::size_t>(thirdCount) * 2);
    }
    joined[n] = 0;
    dropBuffer();
    text = joined;
    count = static_cast<std::int32_t>(n);
}

void WString::assign(const char16_t* other) {
    if (other == nullptr) {
        other = emptyText;
    }
    const std::int32_t n = wideLength(other);
    if (n <= count) {
        // The source may lie inside this very buffer, so move rather than copy.
        std::memmove(text, other, static_cast<std::size_t>(n) * 2);
        text[n] = 0;
        count = n;
        return;
    }
    rebuild(other, n, emptyText, 0, emptyText, 0);
}

void WString::assignText(const WString& other) {
    // The source holds its length, so it is not measured again; and another string never
    // shares this buffer, so only the string itself can overlap it.
    if (&other == this) {
        return;
    }
    const std::int32_t n = other.count;
    if (n <= count) {
        std::memcpy(text, other.text, static_cast<std::size_t>(n + 1) * 2);
        count = n;
        return;
    }
    rebuild(other.text, n, emptyText, 0, emptyText, 0);
}

void WString::append(const WString& other) {
    rebuild(text, count, other.text, other.count, emptyText, 0);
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
    rebuild(text, index, other.text, other.count, text + index, count - index);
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
    result.rebuild(text + pos - 1, n, emptyText, 0, emptyText, 0);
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

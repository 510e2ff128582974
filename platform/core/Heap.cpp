// The general heap and the local heap. heapAllocate never hands back null: running out
// of memory ends the process with a message, because no caller could carry on sensibly.
// LocalAlloc keeps the handheld's contract and reports failure as null.
#include "platform/core/CoreServices.h"

#include <cstdio>
#include <cstdlib>

void* heapAllocate(std::size_t bytes) {
    void* block = std::malloc(bytes != 0 ? bytes : 1);
    if (block == nullptr) {
        std::fprintf(stderr, "tolvan: out of memory (%zu bytes requested); stopping\n", bytes);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return block;
}

void heapRelease(void* block) {
    std::free(block);
}

HLOCAL LocalAlloc(UINT, SIZE_T bytes) {
    void* block = std::malloc(bytes != 0 ? bytes : 1);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return block;
}

HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}

// The heap's out-of-memory stop, the local heap's null on failure, the per-thread last
// error, and the classic system colours with their index rules.
#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// Let an impossible allocation come back as null, as it does without the sanitizer.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace {

TEST(Heap, BlocksAreUsableAndZeroBytesIsNotNull) {
    auto* block = static_cast<unsigned char*>(heapAllocate(64));
    block[63] = 1;
    heapRelease(block);
    void* none = heapAllocate(0);
    EXPECT_NE(none, nullptr);
    heapRelease(none);
    heapRelease(nullptr);
}

TEST(HeapDeathTest, ExhaustionEndsTheProcessWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(heapAllocate(SIZE_MAX / 2), testing::ExitedWithCode(1), "out of memory");
}

TEST(LocalHeap, FailureIsNullWithTheError) {
    HLOCAL block = LocalAlloc(LMEM_FIXED, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LocalFree(block), nullptr);
    SetLastError(0);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, SIZE_MAX / 2), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(LastError, EachThreadHasItsOwn) {
    SetLastError(1234);
    DWORD seenThere = 99;
    std::thread other([&] {
        seenThere = GetLastError();
        SetLastError(5);
    });
    other.join();
    EXPECT_EQ(seenThere, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST(SysColours, ClassicPaletteByLowByte) {
    struct {
        int index;
        COLORREF expected;
    } cases[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG, RGB(192, 192, 192)},
        {0x7F00FF05, RGB(255, 255, 255)}, // only the low byte counts
        {-1, RGB(0, 0, 0)},               // index 255: past the table
        {25, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.expected) << std::hex << c.index;
    }
}

} // namespace

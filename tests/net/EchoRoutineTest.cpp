// The echo routine against the fake stack: the request record it builds, the length
// it hands over, the offsets it turns into addresses, and each failure with its
// last-error code.
#include "net/EchoRoutine.h"
#include "net/EchoRequest.h"
#include "platform/core/CoreServices.h"
#include "tests/net/FakeStack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t destinationAddress = 0x0100007F;

struct EchoCall {
    explicit EchoCall(std::vector<std::uint8_t> bytes, const EchoOptions* with = nullptr)
        : payload(std::move(bytes)), options(with) {}
    std::vector<std::uint8_t> payload;
    // Only the pointer is kept, so the options must outlive every send of this call.
    const EchoOptions* options;
    std::uint32_t replySize = sizeof(EchoReply) + 32;
    std::uint16_t result = 0;
    std::vector<std::uint8_t> reply;
};

// Neighbouring bytes differ, so a copy shifted by one does not compare equal: pattern(32, 0x40)
// runs from 0x40 to 0x5F. Values wrap after 0xFF.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

void send(EchoCall& call) {
    // Sizes the buffer to exactly the length that is claimed, and fills it with 0xEE so that a
    // field left unwritten does not pass for zero.
    call.reply.assign(call.replySize, 0xEE);
    call.result = sendEcho(openEchoHandle(), destinationAddress, call.payload.data(),
                           static_cast<std::uint16_t>(call.payload.size()), call.options,
                           call.reply.data(), call.replySize, 5000);
}

// Valid only after a send that reached the fake; before that the captured request is empty and the
// copy would read past it.
EchoRequest header(const FakeStack& stack) {
    EchoRequest request;
    std::memcpy(&request, stack.request.data(), sizeof request);
    return request;
}

} // namespace

TEST(EchoRoutine, HandleIsAlwaysOne) {
    EXPECT_EQ(openEchoHandle(), 1);
    EXPECT_EQ(closeEchoHandle(42), 1);
}

TEST(EchoRoutine, ReplyBufferBelowOneRecordFailsBeforeTheStack) {
    FakeStackScope fake;
    EchoCall call{pattern(32, 0)};
    call.replySize = sizeof(EchoReply) - 1;
    SetLastError(0);
    send(call);
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(fake.stack.calls, 0);
    // Exactly one record is enough when there is no data. The count of 1 below belongs to this
    // call alone, since the refused one left it at 0.
    call.replySize = sizeof(EchoReply);
    call.payload.clear();
    send(call);
    EXPECT_EQ(fake.stack.calls, 1);
    EXPECT_EQ(call.result, 1);
}

TEST(EchoRoutine, RequestWithoutOptions) {
    FakeStackScope fake;
    EchoCall call{pattern(32, 0x40)};
    send(call);
    EchoRequest r = header(fake.stack);
    EXPECT_EQ(r.address, destinationAddress);
    EXPECT_EQ(r.timeout, 5000u);
    EXPECT_EQ(r.optionsValid, 0);
    EXPECT_EQ(r.optionsSize, 0);
    // With no options both offsets name the first byte after the 20-byte header, and the 32 data
    // bytes fill 20 to 51.
    EXPECT_EQ(r.optionsOffset, 20);
    EXPECT_EQ(r.dataOffset, 20);
    EXPECT_EQ(r.dataSize, 32);
    std::vector<std::uint8_t> copied(fake.stack.request.begin() + 20,
                                     fake.stack.request.begin() + 52);
    EXPECT_EQ(copied, call.payload);
}

TEST(EchoRoutine, RequestWithFourOptionBytes) {
    FakeStackScope fake;
    std::uint8_t bytes[4] = {0x94, 0x04, 0x00, 0x00};
    EchoOptions options{17, 0x10, 0x02, 4, bytes};
    EchoCall call{pattern(32, 0x40), &options};
    send(call);
    EchoRequest r = header(fake.stack);
    EXPECT_EQ(r.optionsValid, 1);
    EXPECT_EQ(r.ttl, 17);
    EXPECT_EQ(r.tos, 0x10);
    EXPECT_EQ(r.flags, 0x02);
    EXPECT_EQ(r.optionsSize, 4);
    EXPECT_EQ(r.optionsOffset, 20);
    // The data follows the options directly: 20 + 4 = 24.
    EXPECT_EQ(r.dataOffset, 24);
    EXPECT_EQ(0, std::memcmp(fake.stack.request.data() + 20, bytes, 4));
    EXPECT_EQ(0, std::memcmp(fake.stack.request.data() + 24, call.payload.data(), 32));
}

// The expected length is the larger of the reply size and 20 + options + payload. Row two compares
// 40 with 20 + 8 + 32 = 60, row three 40 with 20, and row four 40 with 120.
TEST(EchoRoutine, RequestLengthIsTheLargerOfTheTwoSizes) {
    struct Row {
        std::size_t payload;
        std::uint8_t optionBytes;
        std::uint32_t replySize;
        DWORD requestLength;
    };
    const Row rows[] = {
        {32, 0, sizeof(EchoReply) + 32, sizeof(EchoReply) + 32}, // 72, not 52
        {32, 8, sizeof(EchoReply), 60},
        {0, 0, sizeof(EchoReply), sizeof(EchoReply)},
        {100, 0, sizeof(EchoReply), 120},
    };
    std::uint8_t optionBytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (const Row& row : rows) {
        FakeStackScope fake;
        EchoOptions options{64, 0, 0, row.optionBytes, optionBytes};
        EchoCall call{pattern(row.payload, 0), row.optionBytes != 0 ? &options : nullptr};
        call.replySize = row.replySize;
        send(call);
        EXPECT_EQ(fake.stack.requestLength, row.requestLength)
            << row.payload << "+" << int{row.optionBytes};
        // The reply length stays the caller's own size even where the request is longer, as in the
        // last row: 40 against 120.
        EXPECT_EQ(fake.stack.replyLength, row.replySize);
        EXPECT_EQ(header(fake.stack).dataSize, row.payload);
    }
}

TEST(EchoRoutine, OffsetsBecomeAddressesOfEachRecord) {
    FakeStackScope fake;
    fake.stack.count = 3;
    // Offsets count from the start of the record that holds them, not from the buffer. The second
    // record starts at 40, so its data offset 88 must become base + 128.
    fake.stack.records = {{0x0A000001, 0, 5, 8, 120, 128},
                          {0x0A000002, 0, 6, 8, 88, 0},
                          {0x0A000003, 11013, 7, 0, 40, 44}};
    EchoCall call{pattern(32, 0)};
    call.replySize = 3 * sizeof(EchoReply) + 64;
    send(call);
    ASSERT_EQ(call.result, 3);
    auto* records = reinterpret_cast<EchoReply*>(call.reply.data());
    auto base = reinterpret_cast<std::uintptr_t>(call.reply.data());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[0].data), base + 120);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[0].options.optionsData), base + 128);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[1].data), base + 40 + 88);
    // A zero offset is converted too: it names the record itself.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[1].options.optionsData), base + 40);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[2].data), base + 80 + 40);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records[2].options.optionsData), base + 80 + 44);
    // The fake put the count, 3, in this field of the first record; the caller gets it as the
    // return value and finds the field cleared.
    EXPECT_EQ(records[0].reserved, 0);
    // A record's error status does not fail the call while the count is above zero: the result was
    // still 3.
    EXPECT_EQ(records[2].status, 11013u);
}

TEST(EchoRoutine, ACountBeyondTheBufferIsCutToFit) {
    FakeStackScope fake;
    fake.stack.count = 9;
    fake.stack.records = {{1, 0, 1, 0, 40, 40}, {2, 0, 1, 0, 40, 40}};
    EchoCall call{std::vector<std::uint8_t>{}};
    // 90 bytes hold two whole records of 40; the 10 left over do not make a third, whatever the
    // stack claims.
    call.replySize = 2 * sizeof(EchoReply) + 10;
    send(call);
    EXPECT_EQ(call.result, 2);
}

// Two paths lead to a failure. A nonzero stack result becomes the last error itself, and the fake
// then writes no record at all; a zero result with a count of 0 takes the code from the first
// record's status.
TEST(EchoRoutine, FailuresLeaveTheirLastErrorCode) {
    struct Row {
        const char* what;
        DWORD stackResult;
        std::uint16_t count;
        std::uint32_t status;
        DWORD lastError;
    };
    const Row rows[] = {
        {"stack error", 10065, 1, 0, 10065},
        {"timed out", 0, 0, 11010, 11010},
        {"host unreachable", 0, 0, 11003, 11003},
    };
    for (const Row& row : rows) {
        FakeStackScope fake;
        fake.stack.result = row.stackResult;
        fake.stack.count = row.count;
        fake.stack.records = {{0, row.status, 0, 0, 0, 0}};
        EchoCall call{pattern(32, 0)};
        SetLastError(0);
        send(call);
        EXPECT_EQ(call.result, 0) << row.what;
        EXPECT_EQ(GetLastError(), row.lastError) << row.what;
        EXPECT_EQ(fake.stack.calls, 1) << row.what;
    }
}

TEST(EchoRoutine, RequestThatCannotBeAllocatedFailsWithCode8) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be combined with AddressSanitizer";
#else
    // In a child with a small address space, a request buffer the size of a large
    // reply buffer cannot be had.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FakeStackScope fake;
        // Set in the child only, because the 512 MiB cap would otherwise stay on the rest of the
        // test process.
        rlimit limit{512u << 20, 512u << 20};
        setrlimit(RLIMIT_AS, &limit);
        alignas(8) std::uint8_t reply[sizeof(EchoReply)] = {};
        SetLastError(0);
        std::uint16_t result =
            sendEcho(1, destinationAddress, reply, 0, nullptr, reply, 0xFFFFFFF0u, 5000);
        bool ok = result == 0 && GetLastError() == ERROR_NOT_ENOUGH_MEMORY && fake.stack.calls == 0;
        // The verdict travels as the exit status, and _exit keeps the child from running the test
        // program's own exit handlers.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

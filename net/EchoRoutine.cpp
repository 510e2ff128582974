// Builds the echo request record in the local heap, hands it to the stack with the
// caller's reply buffer, and turns the stack's offsets into addresses. The request
// buffer lives for one call; the reply buffer always stays the caller's.
#include "net/EchoRoutine.h"

#include "net/EchoRequest.h"
#include "platform/core/CoreServices.h"
#include "platform/sockets/Winsock.h"

#include <cstring>

namespace {

// Lays out header, option bytes, then payload. The caller passes a length covering all three and
// releases the result with LocalFree; null means the allocation failed.
std::uint8_t* buildRequest(std::uint32_t length, std::uint32_t destination, const void* requestData,
                           std::uint16_t requestSize, const EchoOptions* options,
                           std::uint32_t timeout) {
    auto* buffer = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, length));
    if (buffer == nullptr) {
        return nullptr;
    }
    auto* request = reinterpret_cast<EchoRequest*>(buffer);
    request->address = destination;
    request->timeout = timeout;
    request->dataSize = requestSize;
    request->optionsOffset = echoRequestHeaderSize;
    if (options != nullptr) {
        request->optionsValid = 1;
        request->ttl = options->ttl;
        request->tos = options->tos;
        request->flags = options->flags;
        request->optionsSize = options->optionsSize;
        if (options->optionsSize != 0) {
            std::memcpy(buffer + echoRequestHeaderSize, options->optionsData, options->optionsSize);
        }
    } else {
        // LMEM_FIXED memory is not zeroed, and dataOffset below is computed from optionsSize, so
        // the size has to be set here too.
        request->optionsValid = 0;
        request->optionsSize = 0;
    }
    // The payload follows the options directly: at 20 without options, at 24 with 4 option bytes.
    // The highest value is 20 + 255 = 275, so the cast loses nothing.
    request->dataOffset = static_cast<std::uint16_t>(request->optionsOffset + request->optionsSize);
    if (requestSize != 0) {
        std::memcpy(buffer + request->dataOffset, requestData, requestSize);
    }
    return buffer;
}

// The stack wrote offsets from each record; callers want addresses. A count claiming
// more records than the buffer holds is cut to what is really there.
std::uint16_t convertRecords(void* replyBuffer, std::uint32_t replySize, std::uint16_t count) {
    // Whole records only: a 72-byte buffer gives 72 / 40 = 1, the rest being room for echoed data.
    std::uint32_t room = replySize / sizeof(EchoReply);
    if (count > room) {
        // The cast is exact, since room is below a 16-bit count here.
        count = static_cast<std::uint16_t>(room);
    }
    auto* records = static_cast<EchoReply*>(replyBuffer);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Offsets count from their own record, not from the start of the buffer, so the base is
        // taken anew each time. The sums replace the offsets in place; a second pass over the same
        // records would add the base twice.
        auto base = reinterpret_cast<std::uintptr_t>(&records[i]);
        auto data = reinterpret_cast<std::uintptr_t>(records[i].data);
        auto optionsData = reinterpret_cast<std::uintptr_t>(records[i].options.optionsData);
        records[i].data = reinterpret_cast<void*>(base + data);
        records[i].options.optionsData = reinterpret_cast<std::uint8_t*>(base + optionsData);
    }
    return count;
}

} // namespace

EchoHandle openEchoHandle() {
    return 1;
}

int closeEchoHandle(EchoHandle) {
    return 1;
}

std::uint16_t sendEcho(EchoHandle, std::uint32_t destination, const void* requestData,
                       std::uint16_t requestSize, const EchoOptions* options, void* replyBuffer,
                       std::uint32_t replySize, std::uint32_t timeout) {
    // Guarantees that the first record's reserved and status fields, read after the call, lie
    // inside the buffer.
    if (replySize < sizeof(EchoReply)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Summed in 32 bits, as header, payload and options can exceed 65535 together.
    std::uint32_t length = echoRequestHeaderSize + requestSize;
    if (options != nullptr) {
        length += options->optionsSize;
    }
    // The request buffer is at least as large as the reply buffer: a 32-byte payload without
    // options needs 52 bytes, but a 72-byte reply buffer raises that to 72.
    if (length < replySize) {
        length = replySize;
    }
    std::uint8_t* request =
        buildRequest(length, destination, requestData, requestSize, options, timeout);
    if (request == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    DWORD requestLength = length;
    DWORD replyLength = replySize;
    DWORD error = WsControl(IPPROTO_TCP_CONTROL, ICMP_ECHO_ACTION, request, &requestLength,
                            replyBuffer, &replyLength);
    std::uint16_t count = 0;
    // On an error the reply buffer is not read and count stays 0.
    if (error != 0) {
        SetLastError(error);
    } else {
        auto* first = static_cast<EchoReply*>(replyBuffer);
        // The count has to be taken before the field is cleared for the caller.
        count = first->reserved;
        first->reserved = 0;
        if (count == 0) {
            SetLastError(first->status);
        }
        // A count of 0 passes through unchanged, with no record touched.
        count = convertRecords(replyBuffer, replySize, count);
    }
    LocalFree(request);
    return count;
}

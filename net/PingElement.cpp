// One echo run: start the socket library, read and resolve the host, send the echo and
// fire the outcome. The payload and reply buffers live for one run and are released on
// every path after its event has fired. Texts for the error codes belong to the graph.
#include "net/PingElement.h"

#include "net/EchoReply.h"
#include "net/EchoRoutine.h"
#include "platform/core/CoreServices.h"
#include "platform/sockets/Winsock.h"
#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"

#include <cstring>

namespace {

// The longest name DNS allows, and its terminator.
constexpr int hostNameBufferSize = 253 + 1;

// The reply's address as dotted text, "a.b.c.d", into at least 16 units; written digit by
// digit, since the formatter's round trip through the C library cost more than the rest
// of the reply's handling in a run.
void writeDotted(const std::uint8_t (&bytes)[4], char16_t* out) {
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            *out++ = u'.';
        }
        const int b = bytes[i];
        if (b >= 100) {
            *out++ = static_cast<char16_t>(u'0' + b / 100);
        }
        if (b >= 10) {
            *out++ = static_cast<char16_t>(u'0' + b / 10 % 10);
        }
        *out++ = static_cast<char16_t>(u'0' + b % 10);
    }
    *out = 0;
}

// A fixed pattern, so that no stale heap bytes go out on the wire.
void fillPayload(std::uint8_t* payload, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        payload[i] = static_cast<std::uint8_t>(i);
    }
}

} // namespace

void PingElement::ping(void* target, DataValue* value, std::uint16_t) {
    static_cast<PingElement*>(target)->run(value);
}

void PingElement::provideRoundTripTime(void* target, DataValue* value, std::uint16_t) {
    setInteger(value, static_cast<PingElement*>(target)->roundTripTime);
}

void PingElement::provideReplySize(void* target, DataValue* value, std::uint16_t) {
    setInteger(value, static_cast<PingElement*>(target)->replySize);
}

bool PingElement::resolveHost(DataValue* value, std::uint32_t* destination) {
    WString text = readString(value, hostSource, host);
    char name[hostNameBufferSize];
    // 0 when the name does not fit: longer than any resolvable name.
    if (WideCharToMultiByte(CP_ACP, 0, text.chars(), -1, name, hostNameBufferSize, nullptr,
                            nullptr) == 0) {
        return false;
    }
    hostent* entry = gethostbyname(name);
    if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr) {
        return false;
    }
    std::memcpy(destination, entry->h_addr_list[0], sizeof *destination);
    return true;
}

void PingElement::reportReply(const void* replyBuffer) {
    const auto* reply = static_cast<const EchoReply*>(replyBuffer);
    roundTripTime = static_cast<std::int32_t>(reply->roundTripTime);
    replySize = reply->dataSize;
    std::uint8_t bytes[4];
    std::memcpy(bytes, &reply->address, sizeof bytes);
    char16_t dotted[16];
    writeDotted(bytes, dotted);
    fireString(onReply, WString(dotted));
}

void PingElement::run(DataValue* value) {
    EchoHandle handle = openEchoHandle();
    // The echo carries the low 16 bits of dataSize, and the buffers are sized to match,
    // so a negative or oversized property cannot ask for an absurd allocation.
    std::uint16_t size = static_cast<std::uint16_t>(dataSize);
    std::uint32_t replyBufferSize = sizeof(EchoReply) + size;
    void* replyBuffer = heapAllocate(replyBufferSize);
    auto* payload = static_cast<std::uint8_t*>(heapAllocate(size));
    fillPayload(payload, size);
    auto* first = static_cast<EchoReply*>(replyBuffer);
    first->data = payload;
    first->dataSize = size;

    WSADATA data;
    std::uint32_t destination = 0;
    if (WSAStartup(0x0101, &data) != 0) {
        fireInteger(onError, startupFailed);
    } else if (!resolveHost(value, &destination)) {
        fireInteger(onError, hostNotResolved);
    } else if (sendEcho(handle, destination, payload, size, nullptr, replyBuffer, replyBufferSize,
                        echoTimeout) == 0) {
        fireInteger(onError, noReply);
    } else {
        reportReply(replyBuffer);
    }
    closeEchoHandle(handle);
    heapRelease(replyBuffer);
    heapRelease(payload);
}

// The fake control call and start-up behind FakeStackScope. One fake at a time; tests
// run on one thread.
#include "tests/net/FakeStack.h"

#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"

#include <algorithm>
#include <cstring>

namespace {

// Replaces the stack's control call and start-up with functions that find their script through
// this one pointer. FakeStackScope allocates the FakeStack, points here and sets both hooks; each
// control call then records its request before it fails, echoes or writes the scripted records.
// Scopes must not nest, since the inner one's end restores the real hooks and clears the pointer.
FakeStack* active = nullptr;

int fakeStartup(WORD, WSADATA*) {
    return active->startupResult;
}

void writeRecord(std::uint8_t* at, const FakeRecord& r, std::uint16_t reserved) {
    ICMP_ECHO_REPLY record{};
    record.Address = r.address;
    record.Status = r.status;
    record.RoundTripTime = r.roundTripTime;
    record.DataSize = r.dataSize;
    record.Reserved = reserved;
    // Carries an offset in a pointer field; the routine under test has to turn it into an address.
    record.Data = reinterpret_cast<void*>(r.dataOffset);
    record.Options.OptionsData = reinterpret_cast<BYTE*>(r.optionsOffset);
    std::memcpy(at, &record, sizeof record);
}

// The real stack's reply: one record, the payload echoed right after it.
void writeEcho(FakeStack& s, const ICMP_ECHO_REQUEST& header, std::uint8_t* out, DWORD room) {
    // Needs room for at least one record, or the unsigned subtraction wraps. With room 50 and 32
    // data bytes, 10 are echoed.
    std::size_t dataSize = std::min<std::size_t>(header.DataSize, room - sizeof(ICMP_ECHO_REPLY));
    std::memcpy(out + sizeof(ICMP_ECHO_REPLY), s.request.data() + header.DataOffset, dataSize);
    FakeRecord r;
    r.address = s.replyAddress != 0 ? s.replyAddress : header.Address;
    r.roundTripTime = s.roundTripTime;
    r.dataSize = static_cast<std::uint16_t>(dataSize);
    r.dataOffset = sizeof(ICMP_ECHO_REPLY);
    r.optionsOffset = sizeof(ICMP_ECHO_REPLY) + dataSize;
    writeRecord(out, r, s.count);
}

DWORD fakeControl(DWORD, DWORD, LPVOID request, DWORD* requestLength, LPVOID reply,
                  DWORD* replyLength) {
    FakeStack& s = *active;
    ++s.calls;
    s.requestLength = *requestLength;
    s.replyLength = *replyLength;
    s.replyBuffer = reply;
    auto* in = static_cast<std::uint8_t*>(request);
    // A copy, so tests can inspect the request after the caller has released its buffer.
    s.request.assign(in, in + *requestLength);
    if (s.result != 0) {
        return s.result;
    }
    auto* out = static_cast<std::uint8_t*>(reply);
    if (s.records.empty()) {
        ICMP_ECHO_REQUEST header;
        std::memcpy(&header, in, sizeof header);
        writeEcho(s, header, out, *replyLength);
        return 0;
    }
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        std::size_t at = i * sizeof(ICMP_ECHO_REPLY);
        // A record that does not fit whole is left out, while the first still announces the
        // scripted count, so a script can claim more than was written.
        if (at + sizeof(ICMP_ECHO_REPLY) <= *replyLength) {
            writeRecord(out + at, s.records[i], i == 0 ? s.count : 0);
        }
    }
    return 0;
}

} // namespace

FakeStackScope::FakeStackScope() : stack(*new FakeStack) {
    active = &stack;
    StackControlHook = fakeControl;
    StartupHook = fakeStartup;
}

// The hooks go back before the fake is deleted, so no later call through them can reach freed
// memory.
FakeStackScope::~FakeStackScope() {
    StackControlHook = realStackControl;
    StartupHook = realStartup;
    active = nullptr;
    delete &stack;
}

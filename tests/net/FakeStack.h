// A fake TCP/IP stack for unit tests: it stands in for the control call and the
// socket start-up, records the request it was handed and writes scripted reply records
// the way the real stack does (offsets from each record, the count in the first one).
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

struct FakeRecord {
    std::uint32_t address = 0;
    std::uint32_t status = 0;
    std::uint32_t roundTripTime = 0;
    std::uint16_t dataSize = 0;
    std::uintptr_t dataOffset = 0;
    std::uintptr_t optionsOffset = 0;
};

struct FakeStack {
    // Script.
    int startupResult = 0;
    DWORD result = 0;
    std::uint16_t count = 1;
    // Empty: one record that echoes the request's payload from its address, like the
    // real stack on a reply.
    std::vector<FakeRecord> records;
    std::uint32_t replyAddress = 0; // 0: the request's destination
    std::uint32_t roundTripTime = 3;

    // What the stack saw.
    int calls = 0;
    std::vector<std::uint8_t> request;
    DWORD requestLength = 0;
    DWORD replyLength = 0;
    const void* replyBuffer = nullptr;
};

// Installs the fake for the lifetime of the scope and puts the real stack back after.
class FakeStackScope {
  public:
    FakeStackScope();
    ~FakeStackScope();
    FakeStack& stack;
};

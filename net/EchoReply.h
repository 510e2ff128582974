// One reply record as the stack writes it into the caller's buffer, records back to
// back. The stack leaves offsets in data and options.optionsData, and the record count
// in the first record's reserved field; the echo routine turns both into what callers
// read: addresses, and a zero.
#pragma once

#include "net/EchoOptions.h"
#include "platform/sockets/IcmpRecords.h"

#include <cstddef>
#include <cstdint>

struct EchoReply {
    std::uint32_t address;
    std::uint32_t status;
    std::uint32_t roundTripTime;
    std::uint16_t dataSize;
    std::uint16_t reserved;
    void* data;
    EchoOptions options;
};

static_assert(sizeof(EchoReply) == 40);
static_assert(sizeof(EchoReply) == sizeof(ICMP_ECHO_REPLY));
static_assert(offsetof(EchoReply, data) == offsetof(ICMP_ECHO_REPLY, Data));
static_assert(offsetof(EchoReply, options) == offsetof(ICMP_ECHO_REPLY, Options));

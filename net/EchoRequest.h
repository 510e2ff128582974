// The echo request record handed to the stack: a 20-byte header naming where the IP
// option bytes and the payload lie in the same buffer. Multi-byte fields are in the
// machine's (little-endian) order, the address in network order as the caller gave it.
#pragma once

#include "platform/sockets/IcmpRecords.h"

#include <cstddef>
#include <cstdint>

struct EchoRequest {
    std::uint32_t address;
    std::uint32_t timeout;
    std::uint16_t dataOffset;
    std::uint16_t dataSize;
    std::uint8_t optionsValid;
    std::uint8_t ttl;
    std::uint8_t tos;
    std::uint8_t flags;
    std::uint16_t optionsOffset;
    std::uint8_t optionsSize;
    std::uint8_t reserved;
};

static_assert(sizeof(EchoRequest) == 20);
static_assert(sizeof(EchoRequest) == sizeof(ICMP_ECHO_REQUEST));
static_assert(offsetof(EchoRequest, optionsOffset) == offsetof(ICMP_ECHO_REQUEST, OptionsOffset));

// The caller's IP options for one echo: time to live, type of service, header flags and
// the raw option bytes. The layout is the stack's IP option record.
#pragma once

#include "platform/sockets/IcmpRecords.h"

#include <cstddef>
#include <cstdint>

struct EchoOptions {
    std::uint8_t ttl;
    std::uint8_t tos;
    std::uint8_t flags;
    std::uint8_t optionsSize;
    std::uint8_t* optionsData;
};

static_assert(sizeof(EchoOptions) == sizeof(IP_OPTION_INFORMATION));
static_assert(offsetof(EchoOptions, optionsData) == offsetof(IP_OPTION_INFORMATION, OptionsData));

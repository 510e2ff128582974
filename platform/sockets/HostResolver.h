// IPv4 name resolution through the C library, kept apart from the socket library's own
// header because both declare a host entry. It knows nothing of host entries itself.
#pragma once

#include <cstdint>

// The first IPv4 address of a host name or dotted address, in network byte order.
// False when the name cannot be resolved or is no host name at all.
bool resolveIpv4(const char* name, std::uint32_t* address);

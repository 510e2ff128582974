// The kernel-side filters of a raw ICMP socket. A raw socket is handed every ICMP packet
// the host receives; these keep its queue for the packets that can answer our echoes,
// so that other programs' traffic cannot fill it while the tool sits idle.
#pragma once

#include <cstdint>

// Lets through only echo replies carrying identifier and the ICMP errors that quote an
// echo request carrying it. 0, or the errno of the first filter the kernel refused.
int filterRawIcmpSocket(int fd, std::uint16_t identifier);

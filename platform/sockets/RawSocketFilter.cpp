// Two filters on a raw ICMP socket: ICMP_FILTER drops whole types cheaply, and a
// classic BPF program looks at the identifier of a reply, or of the request an error
// quotes. Both only spare the queue; every packet that passes is still checked in full
// by the packet reader, which also checks what a filter cannot (sequence, payload).
#include "platform/sockets/RawSocketFilter.h"

#include <cerrno>
#include <linux/filter.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

int filterIcmpTypes(int fd) {
    icmp_filter filter{};
    filter.data =
        ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH) |
          (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    return setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter) == 0 ? 0 : errno;
}

constexpr sock_filter statement(std::uint16_t code, std::uint32_t k) {
    return sock_filter{code, 0, 0, k};
}

constexpr sock_filter jumpIfEqual(std::uint32_t k, std::uint8_t ifTrue, std::uint8_t ifFalse) {
    return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, ifTrue, ifFalse, k};
}

// The packet starts at its IP header. A load past the end of the packet ends the
// program with 0, so a short packet is dropped without a length check of our own.
// Jump offsets count the instructions skipped.
int attachIdentifierFilter(int fd, std::uint16_t identifier) {
    sock_filter program[] = {
        statement(BPF_LDX | BPF_B | BPF_MSH, 0), // X = outer IP header length
        statement(BPF_LD | BPF_B | BPF_IND, 0),  // A = ICMP type
        jumpIfEqual(ICMP_ECHOREPLY, 0, 2),
        statement(BPF_LD | BPF_H | BPF_IND, 4), // the reply's identifier
        jumpIfEqual(identifier, 13, 14), jumpIfEqual(ICMP_DEST_UNREACH, 3, 0),
        jumpIfEqual(ICMP_SOURCE_QUENCH, 2, 0), jumpIfEqual(ICMP_TIME_EXCEEDED, 1, 0),
        jumpIfEqual(ICMP_PARAMETERPROB, 0, 10),
        // The quoted IP header follows the 8 bytes of the error's own header.
        statement(BPF_LD | BPF_B | BPF_IND, 8), statement(BPF_ALU | BPF_AND | BPF_K, 0x0F),
        statement(BPF_ALU | BPF_LSH | BPF_K, 2), statement(BPF_ALU | BPF_ADD | BPF_X, 0),
        statement(BPF_MISC | BPF_TAX, 0),       // X = both IP header lengths
        statement(BPF_LD | BPF_B | BPF_IND, 8), // the quoted ICMP type
        jumpIfEqual(ICMP_ECHO, 0, 3),
        statement(BPF_LD | BPF_H | BPF_IND, 12), // the quoted request's identifier
        jumpIfEqual(identifier, 0, 1),
        statement(BPF_RET | BPF_K, 0xFFFFFFFF), // keep the whole packet
        statement(BPF_RET | BPF_K, 0),          // drop it
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    return setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) == 0 ? 0 : errno;
}

} // namespace

int filterRawIcmpSocket(int fd, std::uint16_t identifier) {
    if (int error = filterIcmpTypes(fd); error != 0) {
        return error;
    }
    return attachIdentifierFilter(fd, identifier);
}

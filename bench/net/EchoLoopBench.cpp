// Per-echo cost on loopback: a loop of sendEcho calls to 127.0.0.1 through the real
// stack, timed on the monotonic clock. Prints the echoes, the replies and the time per
// echo; echo-vs-ping.sh runs it beside the system's ping for comparison.
#include "net/EchoRoutine.h"
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t Loopback = 0x0100007F;

} // namespace

int main(int argc, char** argv) {
    int echoes = argc > 1 ? std::atoi(argv[1]) : 1000;
    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0) {
        std::fprintf(stderr, "no ICMP socket may be opened here\n");
        return 1;
    }
    std::uint8_t payload[32] = {};
    alignas(8) std::uint8_t reply[sizeof(EchoReply) + 32];
    EchoHandle handle = openEchoHandle();
    int replies = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < echoes; ++i) {
        replies += sendEcho(handle, Loopback, payload, sizeof payload, nullptr, reply, sizeof reply,
                            5000) == 1;
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    closeEchoHandle(handle);
    double micros = std::chrono::duration<double, std::micro>(elapsed).count();
    std::printf("sendEcho: %d echoes, %d replies, %.0f us total, %.2f us per echo (%s socket)\n",
                echoes, replies, micros, micros / echoes,
                currentIcmpSocketKind() == IcmpSocketKind::Raw ? "raw" : "datagram");
    return replies == echoes ? 0 : 2;
}

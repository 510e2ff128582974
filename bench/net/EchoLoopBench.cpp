// Per-echo cost on loopback: a loop of sendEcho calls to 127.0.0.1 through the real
// stack, timed on the monotonic clock, beside ping's own cost per echo (its time for
// 1,000 echoes minus its time for one, over 999, so that neither start-up is counted),
// alternately for a few rounds. Needs root for ping -i 0.
//   tolvan_echo_bench [echoes] [rounds]
#include "bench/net/Figures.h"
#include "bench/net/PingReference.h"
#include "bench/net/ProcessTimer.h"
#include "net/EchoRoutine.h"
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

constexpr std::uint32_t Loopback = 0x0100007F;

// Microseconds per echo for one loop, or -1 when any echo went unanswered.
double loopMicrosPerEcho(int echoes) {
    EchoHandle handle = openEchoHandle();
    std::uint8_t payload[32] = {};
    alignas(8) std::uint8_t reply[sizeof(EchoReply) + 32];
    int replies = 0;
    const std::int64_t start = monotonicMicros();
    for (int i = 0; i < echoes; ++i) {
        replies += sendEcho(handle, Loopback, payload, sizeof payload, nullptr, reply, sizeof reply,
                            5000) == 1;
    }
    const std::int64_t elapsed = monotonicMicros() - start;
    closeEchoHandle(handle);
    if (replies != echoes) {
        std::fprintf(stderr, "sendEcho: %d of %d echoes answered\n", replies, echoes);
        return -1;
    }
    return static_cast<double>(elapsed) / echoes;
}

// Each loop runs on a thread of its own, so it has an ICMP socket of its own: a raw socket
// left open while ping floods loopback fills its receive queue with ping's traffic, and
// the next reply would be dropped on arrival.
double freshLoopMicrosPerEcho(int echoes) {
    double result = -1;
    std::thread([&] { result = loopMicrosPerEcho(echoes); }).join();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int echoes = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (echoes < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: tolvan_echo_bench [echoes >= 1] [rounds >= 1]\n");
        return 1;
    }
    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0) {
        std::fprintf(stderr, "no ICMP socket may be opened here\n");
        return 1;
    }
    const std::string scratch = "/tmp/tolvan-echo-bench-" + std::to_string(getpid());
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        const double loop = freshLoopMicrosPerEcho(echoes);
        const double ping = pingMicrosPerEcho(scratch);
        if (loop < 0 || ping < 0) {
            std::remove(scratch.c_str());
            return 2;
        }
        ours.push_back(loop);
        theirs.push_back(ping);
    }
    std::remove(scratch.c_str());
    printFigure("echo_sendecho_us", median(ours));
    printFigure("echo_ping_us", median(theirs));
    printFigure("echo_ratio_ping", medianRatio(ours, theirs));
    std::printf("echo_socket\t%s\n",
                currentIcmpSocketKind() == IcmpSocketKind::Raw ? "raw" : "datagram");
    return 0;
}

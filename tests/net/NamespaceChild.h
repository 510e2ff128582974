// Runs a piece of a test in a forked child inside a network namespace of its own, with
// loopback up and the namespace set up as the test asks. The child reports a plain
// record back through a pipe; a child that hangs is ended by an alarm and reported.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <unistd.h>

struct NamespaceSetup {
    bool fresh = true;                 // false: stay in the test's own namespace
    bool pingGroupOpen = false;        // let our group open datagram ICMP sockets
    bool ignoreEchoes = false;         // net.ipv4.icmp_echo_ignore_all = 1
    const char* unreachable = nullptr; // an address with an "unreachable" route
    bool dropRawCapability = false;
    // 10.9.0.1 on one end of a veth pair; 10.9.0.2 lies behind its other end, where the
    // namespace forwards it back out: a router one hop away, in the namespace itself.
    bool forwardingHop = false;
};

constexpr const char* HopAddress = "10.9.0.1";
constexpr const char* BeyondHopAddress = "10.9.0.2";

// In the child: enters and sets up the namespace. False, with the reason, when this
// system does not allow it.
bool enterNamespace(const NamespaceSetup& setup, std::string* whyNot);

struct ChildStatus {
    bool reported = false;
    bool skipped = false;
    std::string message;
};

// Forks, runs body in the child and returns its result. Defined for trivially copyable
// results only, since they cross the pipe as bytes.
ChildStatus runChild(const NamespaceSetup& setup, void* result, std::size_t size,
                     void (*body)(void* result, void* context), void* context,
                     unsigned watchdogSeconds);

// In a test: fails when the child reported nothing, skips when it said the system does
// not allow its namespace.
#define SKIP_UNLESS_RAN(status)                                                                    \
    do {                                                                                           \
        ASSERT_TRUE((status).reported) << (status).message;                                        \
        if ((status).skipped) {                                                                    \
            GTEST_SKIP() << (status).message;                                                      \
        }                                                                                          \
    } while (0)

template <class Result, class Body>
ChildStatus inNamespace(const NamespaceSetup& setup, Result& result, Body body,
                        unsigned watchdogSeconds = 30) {
    static_assert(std::is_trivially_copyable_v<Result>);
    auto trampoline = [](void* out, void* context) {
        *static_cast<Result*>(out) = (*static_cast<Body*>(context))();
    };
    return runChild(setup, &result, sizeof result, trampoline, &body, watchdogSeconds);
}

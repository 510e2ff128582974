// The echo routine: open a handle, send one ICMP echo through the stack's control call
// and wait for its reply, close the handle. Failures come back as a result of 0 with the
// thread's last-error code set. The handle carries no state.
#pragma once

#include "net/EchoOptions.h"
#include "net/EchoReply.h"

#include <cstdint>

using EchoHandle = int;

constexpr std::uint16_t echoRequestHeaderSize = 20;

// Always 1.
EchoHandle openEchoHandle();
// Always 1; does nothing else.
int closeEchoHandle(EchoHandle handle);

// Sends one echo to destination (IPv4, network byte order) and blocks until the reply or
// the timeout. Returns the number of EchoReply records at the start of replyBuffer, with
// their data and option pointers as addresses; or 0 with the last error: 122 when
// replySize cannot hold one record, 8 when the request cannot be allocated, the stack's
// error code, or the status of the first record when no reply came back.
std::uint16_t sendEcho(EchoHandle handle, std::uint32_t destination, const void* requestData,
                       std::uint16_t requestSize, const EchoOptions* options, void* replyBuffer,
                       std::uint32_t replySize, std::uint32_t timeout);

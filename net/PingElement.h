// The element that does the network work: each call of ping resolves the host and sends
// one ICMP echo. A reply fires the replying address as dotted text and keeps the
// round-trip time and reply size for the two data providers; a failure fires an error
// code (1 socket start-up, 2 name not resolvable, 3 no reply). No window, no virtuals.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"
#include "runtime/WString.h"

#include <cstdint>

class PingElement {
  public:
    // Milliseconds and echoed bytes of the last successful echo; 0 before the first.
    std::int32_t roundTripTime = 0;
    std::int32_t replySize = 0;
    WString host;
    std::int32_t dataSize = 0;
    const Link* hostSource = nullptr;
    const Link* onError = nullptr;
    const Link* onReply = nullptr;

    // Method 0: one echo run to the host operand (hostSource, else host, else the
    // incoming value).
    static void ping(void* target, DataValue* value, std::uint16_t index);
    // Data providers 0 and 1: the stored results; they never start an echo.
    static void provideRoundTripTime(void* target, DataValue* value, std::uint16_t index);
    static void provideReplySize(void* target, DataValue* value, std::uint16_t index);

    static constexpr std::int32_t startupFailed = 1;
    static constexpr std::int32_t hostNotResolved = 2;
    static constexpr std::int32_t noReply = 3;
    static constexpr std::uint32_t echoTimeout = 5000;

  private:
    void run(DataValue* value);
    // The destination in network byte order, or false when the host cannot be resolved.
    bool resolveHost(DataValue* value, std::uint32_t* destination);
    void reportReply(const void* replyBuffer);
};

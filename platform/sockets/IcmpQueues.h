// Reading an ICMP socket's two queues without waiting: the packets, and a datagram
// socket's queue of ICMP errors about its requests. One entry per call, so that the
// caller decides how many to read and when to look at its deadline; and a bounded
// discard of whatever queued before a request is sent.
#pragma once

#include "platform/sockets/EchoPacket.h"
#include "platform/sockets/IcmpSocket.h"

// Reads one packet into the socket's receive buffer and parses it (Ignore when the read
// failed). False when nothing waits.
bool readQueuedPacket(IcmpSocket& socket, const EchoExpectation& expect, ParsedPacket& parsed);

// Reads one entry of a datagram socket's error queue and parses it. False when the
// queue is empty.
bool readQueuedError(IcmpSocket& socket, const EchoExpectation& expect, ParsedPacket& parsed);

// True when an ICMP error is queued or its socket error pending; nothing is taken.
bool errorPending(const IcmpSocket& socket);

// Throws away the packets and queued errors that arrived before this point, at most a
// few thousand of each, and clears the pending error: nothing from before a request can
// answer it, a full queue would drop its reply, and a pending error would fail the send.
void discardStaleTraffic(IcmpSocket& socket);

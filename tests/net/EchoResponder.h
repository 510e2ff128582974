// A stand-in for a node that answers echo requests the way real networks do: in a child
// process with raw sockets, it answers each echo request that reaches 127.0.0.1 with a
// reply of one shape (whole, cut to half its data, with altered data, or sent from
// 127.0.0.2) and repeats the previous reply just before each new one, as a duplicate that
// arrives while the next request is in flight. The namespace's own kernel must not answer
// (net.ipv4.icmp_echo_ignore_all = 1).
#pragma once

#include "tests/net/IcmpForger.h"

#include <memory>

enum class ReplyShape { Whole, FirstHalf, Altered, FromSecondLoopback };

// How long each reply waits after its request arrived: a duplicate of the previous
// reply taken for this one would show as a shorter round trip.
constexpr int responderDelayMs = 20;

class EchoResponder {
  public:
    // Starts the responder and waits until its sockets are open; it answers at most
    // requests requests, and ends with the object.
    EchoResponder(ReplyShape shape, int requests);
    bool ready() const { return isReady; }

  private:
    std::unique_ptr<ForgerProcess> process;
    bool isReady = false;
};

// The data bytes a reply of that shape carries for a request that carried data.
Bytes shapedData(ReplyShape shape, const Bytes& data);

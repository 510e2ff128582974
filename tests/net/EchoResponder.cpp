// The responder's loop: sniff a request, send the duplicate of the previous reply, wait,
// send this one's reply. Its sockets are opened before it says it is ready, so no request
// of the test can pass unseen.
#include "tests/net/EchoResponder.h"

#include <poll.h>
#include <unistd.h>

namespace {

struct Reply {
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
    Bytes data;
};

void answer(IcmpForger& whole, IcmpForger& second, ReplyShape shape, int requests, int ready) {
    RequestSniffer sniffer;
    char byte = sniffer.ready() && second.ready() ? 1 : 0;
    (void)!write(ready, &byte, 1);
    IcmpForger& sender = shape == ReplyShape::FromSecondLoopback ? second : whole;
    Reply previous;
    bool answered = false;
    for (int i = 0; i < requests; ++i) {
        SniffedRequest request = sniffer.next(10000);
        if (!request.seen) {
            return;
        }
        if (answered) {
            sender.reply(previous.identifier, previous.sequence, previous.data);
        }
        usleep(responderDelayMs * 1000);
        previous = {request.identifier, request.sequence, shapedData(shape, request.data)};
        sender.reply(previous.identifier, previous.sequence, previous.data);
        answered = true;
    }
    // The last reply's duplicate, which nobody may count.
    usleep(responderDelayMs * 1000);
    sender.reply(previous.identifier, previous.sequence, previous.data);
}

} // namespace

Bytes shapedData(ReplyShape shape, const Bytes& data) {
    Bytes shaped = data;
    switch (shape) {
    case ReplyShape::FirstHalf:
        shaped.resize(data.size() / 2);
        break;
    case ReplyShape::Altered:
        // The first 16 bytes stay, where a sender may keep its send time.
        for (std::size_t i = 16; i < shaped.size(); ++i) {
            shaped[i] = static_cast<std::uint8_t>(~shaped[i]);
        }
        break;
    default:
        break;
    }
    return shaped;
}

EchoResponder::EchoResponder(ReplyShape shape, int requests) {
    int ends[2];
    if (pipe(ends) != 0) {
        return;
    }
    process = std::make_unique<ForgerProcess>([&](IcmpForger& forger) {
        IcmpForger second(secondLoopback);
        answer(forger, second, shape, requests, ends[1]);
    });
    pollfd watch{ends[0], POLLIN, 0};
    char byte = 0;
    isReady = process->started() && poll(&watch, 1, 5000) == 1 && read(ends[0], &byte, 1) == 1 &&
              byte == 1;
    close(ends[0]);
    close(ends[1]);
}

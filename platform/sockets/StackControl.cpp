// The stack's control call and its one action, the ICMP echo: it checks the request
// record against the lengths it was given, applies the request's IP options, runs the
// echo on the thread's ICMP socket and writes the reply record, with the data and option
// fields as offsets from the record and the record count in its reserved field.
#include "platform/sockets/EchoExchange.h"
#include "platform/sockets/IcmpSocket.h"
#include "platform/sockets/SocketErrors.h"
#include "platform/sockets/SocketStartup.h"
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"

#include <algorithm>
#include <cstring>

StackControlFunction StackControlHook = realStackControl;

DWORD WsControl(DWORD protocol, DWORD action, LPVOID request, DWORD* requestLength, LPVOID reply,
                DWORD* replyLength) {
    return StackControlHook(protocol, action, request, requestLength, reply, replyLength);
}

namespace {

// The request's fixed part, or false when the record or the parts it names do not lie
// inside the buffer it came in.
bool readRequest(const void* buffer, const DWORD* length, ICMP_ECHO_REQUEST& request) {
    if (buffer == nullptr || length == nullptr || *length < sizeof request) {
        return false;
    }
    std::memcpy(&request, buffer, sizeof request);
    if (std::size_t{request.DataOffset} + request.DataSize > *length) {
        return false;
    }
    return request.OptionsValid == 0 ||
           std::size_t{request.OptionsOffset} + request.OptionsSize <= *length;
}

// Echoed data and the reply's option bytes go after the record, as far as they fit.
void writeRecord(std::uint8_t* out, std::size_t room, const EchoOutcome& outcome,
                 std::uint16_t count) {
    const ParsedPacket& p = outcome.packet;
    ICMP_ECHO_REPLY record{};
    std::size_t at = sizeof record;
    std::size_t dataSize = std::min(p.dataSize, room - at);
    dataSize = std::min<std::size_t>(dataSize, 0xFFFF);
    if (dataSize != 0) {
        std::memcpy(out + at, p.data, dataSize);
    }
    std::size_t optionsAt = at + dataSize;
    std::size_t optionsSize = std::min(p.optionsSize, room - optionsAt);
    if (optionsSize != 0) {
        std::memcpy(out + optionsAt, p.options, optionsSize);
    }
    record.Address = p.source;
    record.Status = p.verdict == PacketVerdict::Ignore ? IP_REQ_TIMED_OUT : p.status;
    record.RoundTripTime = p.verdict == PacketVerdict::Reply ? outcome.roundTripTime : 0;
    record.DataSize = static_cast<WORD>(dataSize);
    record.Reserved = count;
    record.Data = reinterpret_cast<void*>(at);
    record.Options.Ttl = p.ttl;
    record.Options.Tos = p.tos;
    record.Options.Flags = p.flags;
    record.Options.OptionsSize = static_cast<BYTE>(optionsSize);
    record.Options.OptionsData = reinterpret_cast<BYTE*>(optionsAt);
    std::memcpy(out, &record, sizeof record);
}

DWORD runEcho(IcmpSocket& socket, const std::uint8_t* in, const ICMP_ECHO_REQUEST& request,
              std::uint8_t* out, std::size_t room) {
    if (request.OptionsValid != 0) {
        int error = socket.applyOptions(request.Ttl, request.Tos, in + request.OptionsOffset,
                                        request.OptionsSize);
        if (error != 0) {
            socket.resetOptions();
            return static_cast<DWORD>(socketErrorFromErrno(error));
        }
    }
    EchoOutcome outcome;
    int error = exchangeEcho(socket, request.Address, in + request.DataOffset, request.DataSize,
                             request.Timeout, outcome);
    socket.resetOptions();
    if (error != 0) {
        return static_cast<DWORD>(socketErrorFromErrno(error));
    }
    bool replied = outcome.packet.verdict == PacketVerdict::Reply;
    writeRecord(out, room, outcome, replied ? 1 : 0);
    return 0;
}

} // namespace

DWORD realStackControl(DWORD protocol, DWORD action, LPVOID request, DWORD* requestLength,
                       LPVOID reply, DWORD* replyLength) {
    if (protocol != IPPROTO_TCP_CONTROL || action != ICMP_ECHO_ACTION) {
        return WSAEINVAL;
    }
    ICMP_ECHO_REQUEST header;
    if (!readRequest(request, requestLength, header)) {
        return WSAEINVAL;
    }
    if (reply == nullptr || replyLength == nullptr || *replyLength < sizeof(ICMP_ECHO_REPLY)) {
        return WSAEFAULT;
    }
    if (!socketsStarted()) {
        return WSANOTINITIALISED;
    }
    IcmpSocket& socket = IcmpSocket::forThisThread();
    if (int error = socket.ensureOpen(); error != 0) {
        return static_cast<DWORD>(socketErrorFromErrno(error));
    }
    return runEcho(socket, static_cast<const std::uint8_t*>(request), header,
                   static_cast<std::uint8_t*>(reply), *replyLength);
}

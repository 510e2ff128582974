// Start-up and clean-up of the socket library. Starting opens the calling thread's ICMP
// socket at once: a tool that cannot open one must say so as a start-up failure, not
// blame the host on its first echo.
#include "platform/sockets/SocketStartup.h"

#include "platform/sockets/IcmpPermissionHint.h"
#include "platform/sockets/IcmpSocket.h"
#include "platform/sockets/SocketErrors.h"
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> started{false};

// Every echo starts the library again, so the description is copied, not formatted.
template <std::size_t N, std::size_t M>
void copyText(char (&to)[N], const char (&text)[M]) {
    static_assert(M <= N, "the text must fit its field");
    std::memcpy(to, text, M);
}

void describe(WSADATA* data, IcmpSocketKind kind) {
    if (data == nullptr) {
        return;
    }
    std::memset(data, 0, sizeof *data);
    data->wVersion = 0x0101;
    data->wHighVersion = 0x0101;
    copyText(data->szDescription, "Tolvan sockets (ICMP echo)");
    if (kind == IcmpSocketKind::Raw) {
        copyText(data->szSystemStatus, "raw ICMP socket");
    } else {
        copyText(data->szSystemStatus, "datagram ICMP socket");
    }
    data->iMaxSockets = 1;
}

} // namespace

bool socketsStarted() {
    return started.load();
}

StartupFunction StartupHook = realStartup;

int WSAStartup(WORD version, WSADATA* data) {
    return StartupHook(version, data);
}

int realStartup(WORD version, WSADATA* data) {
    if (LOBYTE(version) < 1) {
        return WSAVERNOTSUPPORTED;
    }
    IcmpSocket& socket = IcmpSocket::forThisThread();
    if (int error = socket.ensureOpen(); error != 0) {
        hintIcmpPermissionOnce(error);
        return socketErrorFromErrno(error);
    }
    started.store(true);
    describe(data, socket.kind());
    return 0;
}

int WSACleanup() {
    IcmpSocket::forThisThread().close();
    return 0;
}

IcmpSocketKind currentIcmpSocketKind() {
    return IcmpSocket::forThisThread().kind();
}

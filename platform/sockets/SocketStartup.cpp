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
#include <cstdio>
#include <cstring>

namespace {

std::atomic<bool> started{false};

void describe(WSADATA* data, IcmpSocketKind kind) {
    if (data == nullptr) {
        return;
    }
    std::memset(data, 0, sizeof *data);
    data->wVersion = 0x0101;
    data->wHighVersion = 0x0101;
    std::snprintf(data->szDescription, sizeof data->szDescription, "Tolvan sockets (ICMP echo)");
    std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "%s ICMP socket",
                  kind == IcmpSocketKind::Raw ? "raw" : "datagram");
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

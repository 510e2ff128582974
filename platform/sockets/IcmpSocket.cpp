// Opening and configuring the ICMP socket of a thread. The unprivileged datagram socket
// is tried first, so the tool needs no privilege where the system grants ping sockets;
// a raw socket is the fallback for root or CAP_NET_RAW. Nothing here raises privilege.
#include "platform/sockets/IcmpSocket.h"

#include <atomic>
#include <cerrno>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every packet an IP datagram can hold, with room for its header.
constexpr std::size_t ReceiveBufferSize = 65536 + 64;

std::atomic<unsigned> socketSerial{0};

// Raw sockets see all ICMP on the host; let the kernel pass only the types that can
// answer an echo: the reply itself and the errors that quote a request.
void filterIcmpTypes(int fd) {
    icmp_filter filter{};
    filter.data =
        ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH) |
          (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    // Only an optimisation: every packet is checked again when it is read.
    (void)setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
}

} // namespace

IcmpSocket::IcmpSocket(std::uint16_t firstSequence) : nextSequence(firstSequence) {}

IcmpSocket::~IcmpSocket() {
    close();
}

IcmpSocket& IcmpSocket::forThisThread() {
    thread_local IcmpSocket socket;
    return socket;
}

int IcmpSocket::ensureOpen() {
    int process = static_cast<int>(getpid());
    if (fd >= 0 && ownerProcess == process) {
        return 0;
    }
    // A socket inherited across fork belongs to the parent's echoes (and perhaps to
    // another network namespace): the child closes its copy and opens its own.
    close();
    int error = openDatagram();
    switch (error) {
    case 0:
        break;
    // EACCES: net.ipv4.ping_group_range does not cover any of our groups.
    // EPERM: a security module or seccomp refuses ping sockets; a raw one may pass.
    // EAFNOSUPPORT, EPROTONOSUPPORT: a kernel built without ping sockets.
    case EACCES:
    case EPERM:
    case EAFNOSUPPORT:
    case EPROTONOSUPPORT:
        error = openRaw();
        break;
    // Anything else (no descriptors or memory left) would fail the raw socket too.
    default:
        return error;
    }
    if (error == 0) {
        ownerProcess = process;
        buffer.resize(ReceiveBufferSize);
    }
    return error;
}

int IcmpSocket::openDatagram() {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        return errno;
    }
    // Without IP_RECVERR the kernel drops the ICMP errors that quote our requests
    // instead of queueing them for us.
    int on = 1;
    if (setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
        int error = errno;
        close();
        return error;
    }
    socketKind = IcmpSocketKind::Datagram;
    return 0;
}

int IcmpSocket::openRaw() {
    // EPERM here: neither root nor CAP_NET_RAW. The caller reports it; we never setuid.
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        return errno;
    }
    filterIcmpTypes(fd);
    socketKind = IcmpSocketKind::Raw;
    // Distinct per process and per socket, so two threads' echoes never match each
    // other's replies.
    unsigned serial = socketSerial.fetch_add(1);
    echoIdentifier = static_cast<std::uint16_t>(getpid() * 31u + serial * 0x9E37u);
    return 0;
}

void IcmpSocket::close() {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
    socketKind = IcmpSocketKind::None;
    optionsApplied = false;
}

int IcmpSocket::applyOptions(std::uint8_t ttl, std::uint8_t tos, const std::uint8_t* options,
                             std::size_t optionsSize) {
    optionsApplied = true;
    int ttlValue = ttl;
    int tosValue = tos;
    if (setsockopt(fd, IPPROTO_IP, IP_TTL, &ttlValue, sizeof ttlValue) != 0 ||
        setsockopt(fd, IPPROTO_IP, IP_TOS, &tosValue, sizeof tosValue) != 0) {
        return errno;
    }
    if (optionsSize != 0 &&
        setsockopt(fd, IPPROTO_IP, IP_OPTIONS, options, static_cast<socklen_t>(optionsSize)) != 0) {
        return errno;
    }
    return 0;
}

void IcmpSocket::resetOptions() {
    if (!optionsApplied) {
        return;
    }
    int defaultTtl = -1; // the kernel's own default
    int defaultTos = 0;
    (void)setsockopt(fd, IPPROTO_IP, IP_TTL, &defaultTtl, sizeof defaultTtl);
    (void)setsockopt(fd, IPPROTO_IP, IP_TOS, &defaultTos, sizeof defaultTos);
    (void)setsockopt(fd, IPPROTO_IP, IP_OPTIONS, nullptr, 0);
    optionsApplied = false;
}

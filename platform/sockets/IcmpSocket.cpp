// Opening and configuring the ICMP socket of a thread. The unprivileged datagram socket
// is tried first, so the tool needs no privilege where the system grants ping sockets;
// a raw socket is the fallback for root or CAP_NET_RAW. Nothing here raises privilege.
#include "platform/sockets/IcmpSocket.h"

#include "platform/sockets/RawSocketFilter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every packet an IP datagram can hold, with room for its header.
constexpr std::size_t receiveBufferBytes = 65536 + 64;

// From the kernel's random source, so that nobody off this host can guess which
// identifier and sequence our replies must carry.
std::uint16_t randomWord() {
    std::uint16_t word = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t got = getrandom(&word, sizeof word, 0);
        if (got == static_cast<ssize_t>(sizeof word)) {
            return word;
        }
        if (got < 0 && errno != EINTR) {
            break;
        }
    }
    // A kernel without getrandom: still a different value each time.
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint16_t>(now ^ (now >> 16) ^ (getpid() * 0x9E37u));
}

// The identifier the kernel gave a bound datagram ICMP socket: its "port".
int boundIdentifier(int fd, std::uint16_t& identifier) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return errno;
    }
    identifier = ntohs(local.sin_port);
    return 0;
}

// Counts the forks this process came out of, so that a socket can tell it was inherited
// without asking the kernel for the process id before every echo.
std::atomic<unsigned> forkGeneration{0};

void countFork() {
    forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

unsigned currentForkGeneration() {
    static const bool counting = pthread_atfork(nullptr, nullptr, countFork) == 0;
    (void)counting;
    return forkGeneration.load(std::memory_order_relaxed);
}

} // namespace

IcmpSocket::IcmpSocket() : nextSequence(randomWord()) {}

IcmpSocket::IcmpSocket(std::uint16_t firstSequence) : nextSequence(firstSequence) {}

IcmpSocket::~IcmpSocket() {
    close();
}

IcmpSocket& IcmpSocket::forThisThread() {
    thread_local IcmpSocket socket;
    return socket;
}

int IcmpSocket::ensureOpen() {
    unsigned generation = currentForkGeneration();
    if (fd >= 0 && openedInGeneration == generation) {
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
        openedInGeneration = generation;
        if (!buffer) {
            buffer.reset(new std::uint8_t[receiveBufferBytes]);
            bufferBytes = receiveBufferBytes;
        }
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
    int error = setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0 ? 0 : errno;
    // Binding to port 0 makes the kernel pick the identifier now rather than at the
    // first send, so that the first reply is checked against it like every other.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (error == 0 && bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = boundIdentifier(fd, echoIdentifier);
    }
    if (error != 0) {
        close();
        return error;
    }
    socketKind = IcmpSocketKind::Datagram;
    onlyOurs = true;
    return 0;
}

int IcmpSocket::openRaw() {
    // EPERM here: neither root nor CAP_NET_RAW. The caller reports it; we never setuid.
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        return errno;
    }
    socketKind = IcmpSocketKind::Raw;
    echoIdentifier = randomWord();
    // Without the filters every echo reply on the host would queue here. Should the
    // kernel refuse them, the socket still works: each packet is checked as it is read,
    // and what queued while the tool was idle is discarded before each request.
    onlyOurs = filterRawIcmpSocket(fd, echoIdentifier) == 0;
    return 0;
}

void IcmpSocket::close() {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
    socketKind = IcmpSocketKind::None;
    optionsApplied = false;
    onlyOurs = false;
    answeredFirstAt = {};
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

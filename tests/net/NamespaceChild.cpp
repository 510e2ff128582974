// Namespace set-up for the loopback tests. A privileged test process unshares the
// network namespace directly; an unprivileged one first takes a user namespace in which
// it is root, where the kernel allows that. Loopback is brought up with an ioctl, the
// sysctls are written through /proc, and a route is added with ip(8).
#include "tests/net/NamespaceChild.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeFile(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

bool enterUserNamespace() {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        return false;
    }
    writeFile("/proc/self/setgroups", "deny");
    return writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

bool loopbackUp() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return ok;
}

// A veth pair carries packets only once the kernel has switched its queue on, which it
// does when it marks the link's operational state up; under load that lags the "up" by a
// while, and a packet sent before is dropped, and with it the error a test waits for.
// Bounded: two seconds at most.
bool linkOperational(const char* name) {
    std::string command = std::string("ip -o link show dev ") + name;
    for (int attempt = 0; attempt < 200; ++attempt) {
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) {
            return false;
        }
        char line[512] = {};
        bool up = std::fgets(line, sizeof line, out) != nullptr &&
                  std::strstr(line, " state UP ") != nullptr;
        pclose(out);
        if (up) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

bool dropRawCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    std::uint32_t bit = 1u << CAP_NET_RAW;
    data[0].effective &= ~bit;
    data[0].permitted &= ~bit;
    data[0].inheritable &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

bool runAll(std::initializer_list<const char*> commands) {
    for (const char* command : commands) {
        if (std::system(command) != 0) {
            return false;
        }
    }
    return true;
}

// A packet for 10.9.0.2 leaves by va, comes back in by vb (a static neighbour entry
// names vb's address), and is forwarded: with a TTL of 1 the namespace answers it with
// "time exceeded" from 10.9.0.1.
bool forwardingHop() {
    return runAll({"ip link add va type veth peer name vb",
                   "ip link set vb address 02:00:00:00:00:02", "ip addr add 10.9.0.1/24 dev va",
                   "ip link set va up", "ip link set vb up",
                   "ip neigh add 10.9.0.2 lladdr 02:00:00:00:00:02 dev va"}) &&
           writeFile("/proc/sys/net/ipv4/ip_forward", "1") &&
           writeFile("/proc/sys/net/ipv4/conf/all/rp_filter", "0") &&
           writeFile("/proc/sys/net/ipv4/conf/vb/rp_filter", "0") &&
           writeFile("/proc/sys/net/ipv4/conf/vb/accept_local", "1") && linkOperational("va") &&
           linkOperational("vb");
}

bool configure(const NamespaceSetup& setup, std::string* whyNot) {
    if (!loopbackUp()) {
        *whyNot = "cannot bring loopback up in the new namespace";
        return false;
    }
    if (setup.pingGroupOpen) {
        std::string gid = std::to_string(getgid());
        if (!writeFile("/proc/sys/net/ipv4/ping_group_range", gid + " " + gid)) {
            *whyNot = "cannot set net.ipv4.ping_group_range in the namespace";
            return false;
        }
    }
    if (setup.ignoreEchoes && !writeFile("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1")) {
        *whyNot = "cannot set net.ipv4.icmp_echo_ignore_all in the namespace";
        return false;
    }
    if (setup.unreachable != nullptr) {
        std::string command = std::string("ip route add unreachable ") + setup.unreachable;
        if (std::system(command.c_str()) != 0) {
            *whyNot = "cannot add an unreachable route with ip(8)";
            return false;
        }
    }
    if (setup.forwardingHop && !forwardingHop()) {
        *whyNot = "cannot set up a veth pair with forwarding in the namespace";
        return false;
    }
    return true;
}

struct Header {
    bool skipped;
    char message[240];
};

} // namespace

bool enterNamespace(const NamespaceSetup& setup, std::string* whyNot) {
    if (setup.fresh && unshare(CLONE_NEWNET) != 0 && !enterUserNamespace()) {
        *whyNot = "no permission to create a network namespace (" +
                  std::string(std::strerror(errno)) + ")";
        return false;
    }
    if (setup.fresh && !configure(setup, whyNot)) {
        return false;
    }
    if (setup.dropRawCapability && !dropRawCapability()) {
        *whyNot = "cannot drop CAP_NET_RAW";
        return false;
    }
    return true;
}

ChildStatus runChild(const NamespaceSetup& setup, void* result, std::size_t size,
                     void (*body)(void*, void*), void* context, unsigned watchdogSeconds) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {false, false, "cannot create a pipe"};
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(watchdogSeconds);
        Header header{};
        std::string whyNot;
        header.skipped = !enterNamespace(setup, &whyNot);
        std::snprintf(header.message, sizeof header.message, "%s", whyNot.c_str());
        if (!header.skipped) {
            body(result, context);
        }
        (void)!write(pipeEnds[1], &header, sizeof header);
        (void)!write(pipeEnds[1], result, size);
        _exit(0);
    }
    close(pipeEnds[1]);
    Header header{};
    bool gotHeader = read(pipeEnds[0], &header, sizeof header) == sizeof header;
    bool gotResult = gotHeader && read(pipeEnds[0], result, size) == static_cast<ssize_t>(size);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!gotResult) {
        std::string why = WIFSIGNALED(status)
                              ? "child ended by signal " + std::to_string(WTERMSIG(status))
                              : "child reported nothing";
        return {false, false, why};
    }
    return {true, header.skipped, header.message};
}

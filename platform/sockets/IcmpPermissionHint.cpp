// Said once per process: a run that fails every request must not repeat the advice on
// every ping. The program's own path goes into the setcap line, since the capability
// belongs on the file itself.
#include "platform/sockets/IcmpPermissionHint.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

void hintIcmpPermissionOnce(int error) {
    static std::atomic<bool> said{false};
    if ((error != EACCES && error != EPERM) || said.exchange(true)) {
        return;
    }
    char program[PATH_MAX] = "tolvan";
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
    }
    std::fprintf(stderr,
                 "tolvan: this user may not send ICMP, so every request logs code#1; allow it "
                 "with: sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\", or: sudo "
                 "setcap cap_net_raw+ep %s\n",
                 program);
}

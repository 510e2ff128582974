// The descriptor is made non-blocking, so a poll that said readable followed by a read
// that finds nothing can never stall.
#include "platform/display/wayland/selection/PipeReading.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Rounded up: a wait rounded down would end just short of the deadline and give up early.
int msUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
}

} // namespace

bool readWholePipe(int fd, std::chrono::steady_clock::time_point deadline, std::size_t maxBytes,
                   std::string& bytes) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        return false;
    }
    bytes.clear();
    char buffer[65536];
    while (true) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return true; // the writer closed its end: that was all
        }
        if (count > 0) {
            if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
                return false;
            }
            bytes.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return false;
        }
        const int waitMs = msUntil(deadline);
        pollfd readable{fd, POLLIN, 0};
        if (waitMs == 0 || (poll(&readable, 1, waitMs) < 0 && errno != EINTR)) {
            return false;
        }
    }
}

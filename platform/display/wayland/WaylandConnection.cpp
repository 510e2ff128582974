// A compositor that accepts the connection and then never answers must not hang the
// program's start: the round trip here is the only way a connection is first tried.
#include "platform/display/wayland/WaylandConnection.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace {

void noteDone(void* data, wl_callback*, uint32_t) {
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener doneListener = {.done = noteDone};

} // namespace

bool dispatchWithin(wl_display* display, int timeoutMs) {
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    short events = POLLIN;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        events |= POLLOUT; // the socket is full: the rest goes when it drains
    }
    pollfd watch{wl_display_get_fd(display), events, 0};
    const int ready = poll(&watch, 1, timeoutMs);
    if (ready > 0 && (watch.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

bool roundtripWithin(wl_display* display, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &doneListener, &done);
    bool alive = true;
    while (!done && alive) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        alive = dispatchWithin(display, static_cast<int>(left.count()));
    }
    // Done or not: a done that comes later finds no proxy and is dropped.
    wl_callback_destroy(callback);
    return done;
}

// The window is one white shm buffer, committed after the first configure, which is all
// sway needs to map and focus it. Every wait is bounded.
#include "tests/platform/display/wayland/FocusedClient.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// Opens a small window on a compositor and keeps its connection and its selections going. The
// callbacks here get the client as their data pointer and write what the compositor sends into its
// fields: the bound globals, the pointer, the latest button serial and the first configure. The
// constructor connects, binds, maps the window and only then makes the selections, stopping at the
// first step that reports failure. Callbacks run only while events are dispatched, in a roundtrip
// or in pump(), so later steps wait there for the flags and pointers they need.
struct FocusedClientListeners {
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version) {
        auto* self = static_cast<FocusedClient*>(data);
        // Binding above the advertised version is a protocol error, and binding above `most` would
        // bring events the listeners have no handler for. With a limit of 5, a seat advertised at
        // 9 is bound at 5 and one advertised at 3 at 3.
        auto bind = [&](const wl_interface* type, uint32_t most) {
            return wl_registry_bind(registry, name, type, std::min(version, most));
        };
        if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
            self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
            self->shell_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
            xdg_wm_base_add_listener(self->shell_, &shellListener, self);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
            // Only the first seat is taken. Its listener is added at once, so the capabilities
            // event that answers the bind is not missed.
            self->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
            wl_seat_add_listener(self->seat_, &seatListener, self);
        } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
            self->dataManager_ =
                static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
        } else if (std::strcmp(interface, zwp_primary_selection_device_manager_v1_interface.name) ==
                   0) {
            self->primaryManager_ = static_cast<zwp_primary_selection_device_manager_v1*>(
                bind(&zwp_primary_selection_device_manager_v1_interface, 1));
        }
    }
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener registryListener{global, globalRemove};

    // A client that leaves pings unanswered may be treated as hung.
    static void ping(void*, xdg_wm_base* shell, uint32_t serial) {
        xdg_wm_base_pong(shell, serial);
    }
    static constexpr xdg_wm_base_listener shellListener{ping};

    static void capabilities(void* data, wl_seat* seat, uint32_t caps) {
        auto* self = static_cast<FocusedClient*>(data);
        // Capabilities can be announced more than once; the null test keeps a second announcement
        // from making another pointer.
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && self->pointer_ == nullptr) {
            self->pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self->pointer_, &pointerListener, self);
        }
    }
    static void seatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener seatListener{capabilities, seatName};

    // The empty handlers have to exist: libwayland aborts the process when an event arrives whose
    // listener entry is null.
    static void enter(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
    static void leave(void*, wl_pointer*, uint32_t, wl_surface*) {}
    static void motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    // Presses and releases both count, as the button state is ignored. Until the constructor has
    // made selections_, the serial is only stored.
    static void button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t) {
        auto* self = static_cast<FocusedClient*>(data);
        self->serial_ = serial;
        if (self->selections_) {
            self->selections_->inputSerial(serial);
        }
    }
    static void axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*) {}
    static void axisSource(void*, wl_pointer*, uint32_t) {}
    static void axisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void axisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    // The seat is bound at version 5: the events after axis_discrete never come.
    static constexpr wl_pointer_listener pointerListener{
        enter, leave, motion, button, axis, frame, axisSource, axisStop, axisDiscrete, nullptr};

    // Every configure is answered with a commit, as sway waits for one to settle the
    // window's place.
    static void surfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
        auto* self = static_cast<FocusedClient*>(data);
        xdg_surface_ack_configure(surface, serial);
        // The first configure only sets the flag, because mapWindow() makes the buffer after
        // seeing it. Later ones attach that same buffer again, whatever size was asked for.
        if (self->configured_) {
            wl_surface_attach(self->surface_, self->buffer_, 0, 0);
            wl_surface_commit(self->surface_);
        }
        self->configured_ = true;
    }
    static constexpr xdg_surface_listener surfaceListener{surfaceConfigure};

    static void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
    static void toplevelClose(void*, xdg_toplevel*) {}
    // xdg_wm_base is bound at version 1: configure_bounds and wm_capabilities never come.
    static constexpr xdg_toplevel_listener toplevelListener{toplevelConfigure, toplevelClose,
                                                            nullptr, nullptr};
};

// After an early return selections_ is still null, so callers must look at failure() before using
// selections().
FocusedClient::FocusedClient(const std::string& socketPath, const std::string& appId) {
    display_ = wl_display_connect(socketPath.c_str());
    if (display_ == nullptr) {
        failure_ = "no connection to " + socketPath;
        return;
    }
    if (!bindGlobals() || !mapWindow(appId)) {
        return;
    }
    selections_ =
        std::make_unique<WaylandSelections>(display_, seat_, dataManager_, primaryManager_);
    wl_display_roundtrip(display_);
}

// The selections go first, since they were given the display, the seat and both managers. After
// that the role objects go before what they were made from: toplevel, xdg_surface, then
// wl_surface, as xdg-shell demands. The null tests cover a constructor that stopped part way.
FocusedClient::~FocusedClient() {
    selections_.reset();
    if (display_ == nullptr) {
        return;
    }
    if (toplevel_) {
        xdg_toplevel_destroy(toplevel_);
    }
    if (xdgSurface_) {
        xdg_surface_destroy(xdgSurface_);
    }
    if (surface_) {
        wl_surface_destroy(surface_);
    }
    if (buffer_) {
        wl_buffer_destroy(buffer_);
    }
    if (pointer_) {
        wl_pointer_destroy(pointer_);
    }
    if (primaryManager_) {
        zwp_primary_selection_device_manager_v1_destroy(primaryManager_);
    }
    if (dataManager_) {
        wl_data_device_manager_destroy(dataManager_);
    }
    if (seat_) {
        wl_seat_destroy(seat_);
    }
    if (shell_) {
        xdg_wm_base_destroy(shell_);
    }
    if (shm_) {
        wl_shm_destroy(shm_);
    }
    if (compositor_) {
        wl_compositor_destroy(compositor_);
    }
    // Needs no null test: bindGlobals() sets it right after a successful connect.
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool FocusedClient::bindGlobals() {
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &FocusedClientListeners::registryListener, this);
    // The first roundtrip delivers the globals, and the handler sends its binds during it; only a
    // second one can bring the events those binds cause.
    wl_display_roundtrip(display_);
    wl_display_roundtrip(display_); // the seat's capabilities
    if (!compositor_ || !shm_ || !shell_ || !seat_ || !dataManager_ || !primaryManager_) {
        failure_ = "the compositor lacks a global the test needs";
        return false;
    }
    return true;
}

bool FocusedClient::mapWindow(const std::string& appId) {
    surface_ = wl_compositor_create_surface(compositor_);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(shell_, surface_);
    xdg_surface_add_listener(xdgSurface_, &FocusedClientListeners::surfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &FocusedClientListeners::toplevelListener, this);
    xdg_toplevel_set_app_id(toplevel_, appId.c_str());
    // This commit carries no buffer on purpose: it asks for the first configure, and attaching a
    // buffer before that is a protocol error.
    wl_surface_commit(surface_);
    if (!pumpUntil(5000, [this] { return configured_; })) {
        failure_ = "the window was never configured";
        return false;
    }
    attachBuffer(120, 80);
    wl_surface_commit(surface_);
    wl_display_roundtrip(display_);
    return true;
}

void FocusedClient::attachBuffer(int width, int height) {
    // Four bytes a pixel: 120 by 80 gives a stride of 480 and a size of 38400 bytes.
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = memfd_create("focused-client", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0) {
        failure_ = "no shared memory for the window";
        return;
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
        // All bits set is white in XRGB8888. The mapping can go straight away, as the pixels stay
        // in the shared memory behind fd.
        std::memset(pixels, 0xFF, size);
        munmap(pixels, size);
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, size);
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated fd when the pool request
    // was made, so both can be let go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_surface_attach(surface_, buffer_, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, width, height);
}

void FocusedClient::pump(int timeoutMs) {
    // Preparing fails while events are still queued, so these are dispatched first. Once it
    // succeeds, it must be matched by exactly one read or cancel, which the two branches below
    // ensure.
    while (wl_display_prepare_read(display_) != 0) {
        wl_display_dispatch_pending(display_);
    }
    // Requests still in the client's buffer would otherwise never reach the compositor, and the
    // poll could wait for an answer to them in vain.
    wl_display_flush(display_);
    std::vector<pollfd> fds{{wl_display_get_fd(display_), POLLIN, 0}};
    if (selections_) {
        // The connection has to remain entry 0, which is the one tested after the poll.
        selections_->pollDescriptors(fds);
    }
    if (poll(fds.data(), fds.size(), timeoutMs) > 0 && (fds[0].revents & POLLIN)) {
        wl_display_read_events(display_);
    } else {
        // Taken on a timeout, on a poll error, and when only a selection's descriptor woke the
        // poll.
        wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
    if (selections_) {
        selections_->servePending();
    }
}

// The condition is tested before the deadline, so one that comes true in the last wait still
// counts, and a timeout of 0 tests it once without pumping.
bool FocusedClient::pumpUntil(int timeoutMs, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        // Waits are cut to 50 ms so the condition is looked at again even when nothing arrives:
        // with 120 ms left and no events, about 50, 50 and 20.
        pump(static_cast<int>(std::min<long long>(left, 50)));
    }
    return true;
}

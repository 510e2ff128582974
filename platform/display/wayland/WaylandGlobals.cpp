// Each global is bound at the lowest version that has what the display uses, capped by
// what the compositor offers: the seat at 8 for the wheel in 120ths (5 still gives
// whole notches), outputs at 2 for their scale and done.
#include "platform/display/wayland/WaylandGlobals.h"

#include <algorithm>
#include <cstring>

namespace {

// Binding a version above the offered one is a protocol error that ends the connection, hence the
// smaller of the two: a seat offered at 5 and wanted at 8 is bound at 5, one offered at 9 is bound
// at 8. Proxy has to be the type that belongs to interface, since the cast from void* checks
// nothing.
template <class Proxy>
Proxy* bindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
                  std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<Proxy*>(
        wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// The pong must carry the ping's own serial. It goes out from inside event dispatch, so whatever
// dispatches the connection's events also keeps the windows from being taken for hung.
void answerPing(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener pingListener = {.ping = answerPing};

// Geometry and mode come for each output whether wanted or not, and libwayland aborts the program
// when an event arrives whose listener entry is null. These empty handlers must therefore stay.
void ignoreGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void ignoreMode(void*, wl_output*, std::uint32_t, int32_t, int32_t, int32_t) {}

} // namespace

// The constructor only asks for the registry. The global pointers stay null until the caller
// dispatches the announcements, which leaves it time to set outputsChanged and seatBound first.
WaylandGlobals::WaylandGlobals(wl_display* display) : registry_(wl_display_get_registry(display)) {
    // libwayland keeps the pointer to the listener and not a copy, so the table has to outlive the
    // proxy, and static storage gives it that.
    static const wl_registry_listener listener = {.global = global,
                                                  .global_remove = globalRemove};
    wl_registry_add_listener(registry_, &listener, this);
}

// The connection must still be open here, because each destroy works on a proxy that belongs to
// it. A pointer is null when the compositor never announced that global. The outputs are destroyed
// by hand, as WaylandOutput holds a plain pointer and has no destructor of its own.
WaylandGlobals::~WaylandGlobals() {
    for (auto& o : outputs) {
        wl_output_destroy(o->output);
    }
    if (primarySelections != nullptr) {
        zwp_primary_selection_device_manager_v1_destroy(primarySelections);
    }
    if (dataDevices != nullptr) {
        wl_data_device_manager_destroy(dataDevices);
    }
    if (fractionalScale != nullptr) {
        wp_fractional_scale_manager_v1_destroy(fractionalScale);
    }
    if (viewporter != nullptr) {
        wp_viewporter_destroy(viewporter);
    }
    if (decorations != nullptr) {
        zxdg_decoration_manager_v1_destroy(decorations);
    }
    if (wmBase != nullptr) {
        xdg_wm_base_destroy(wmBase);
    }
    if (seat != nullptr) {
        wl_seat_destroy(seat);
    }
    if (shm != nullptr) {
        wl_shm_destroy(shm);
    }
    if (compositor != nullptr) {
        wl_compositor_destroy(compositor);
    }
    wl_registry_destroy(registry_);
}

// Runs once for each announced global, also for one that appears later. The null checks make the
// first of a kind win, so a second seat is ignored, while outputs are all bound. An interface not
// named here is passed over.
void WaylandGlobals::global(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandGlobals*>(data);
    auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    if (is(wl_compositor_interface) && self->compositor == nullptr) {
        // Version 4 of the compositor brings wl_surface.damage_buffer, which the pointer calls
        // when it draws its cursor.
        self->compositor = bindGlobal<wl_compositor>(registry, name, &wl_compositor_interface,
                                                     version, 4);
    } else if (is(wl_shm_interface) && self->shm == nullptr) {
        self->shm = bindGlobal<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is(wl_seat_interface) && self->seat == nullptr) {
        // The same minimum that bindGlobal takes, kept so others can tell which seat events to
        // expect. It is set before seatBound runs, so the callback can already read it.
        self->seatVersion = std::min<std::uint32_t>(version, 8);
        self->seat = bindGlobal<wl_seat>(registry, name, &wl_seat_interface, version, 8);
        // The callback has to add its listener now: libwayland drops events for a proxy without
        // one, and the seat announces its capabilities right after the bind.
        if (self->seatBound) {
            self->seatBound(self->seat);
        }
    } else if (is(wl_output_interface)) {
        self->bindOutput(name, version);
    } else if (is(xdg_wm_base_interface) && self->wmBase == nullptr) {
        self->wmBase = bindGlobal<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(self->wmBase, &pingListener, nullptr);
    } else if (is(zxdg_decoration_manager_v1_interface) && self->decorations == nullptr) {
        self->decorations = bindGlobal<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is(wp_viewporter_interface) && self->viewporter == nullptr) {
        self->viewporter =
            bindGlobal<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (is(wp_fractional_scale_manager_v1_interface) && self->fractionalScale == nullptr) {
        self->fractionalScale = bindGlobal<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (is(wl_data_device_manager_interface) && self->dataDevices == nullptr) {
        self->dataDevices = bindGlobal<wl_data_device_manager>(
            registry, name, &wl_data_device_manager_interface, version, 3);
    } else if (is(zwp_primary_selection_device_manager_v1_interface) &&
               self->primarySelections == nullptr) {
        self->primarySelections = bindGlobal<zwp_primary_selection_device_manager_v1>(
            registry, name, &zwp_primary_selection_device_manager_v1_interface, version, 1);
    }
}

// The name and description entries may be null because those events came with version 4 of
// wl_output, and this binds version 2 at most. Raising the bound version would need handlers for
// them.
void WaylandGlobals::bindOutput(std::uint32_t name, std::uint32_t version) {
    static const wl_output_listener listener = {.geometry = ignoreGeometry,
                                                .mode = ignoreMode,
                                                .done = outputDone,
                                                .scale = outputScale,
                                                .name = nullptr,
                                                .description = nullptr};
    // The listener gets the address of this object, so it lives on the heap: the outputs vector
    // may move its unique_ptrs when it grows, but the WaylandOutput stays where it is.
    auto output = std::make_unique<WaylandOutput>();
    output->owner = this;
    output->name = name;
    output->output = bindGlobal<wl_output>(registry_, name, &wl_output_interface, version, 2);
    wl_output_add_listener(output->output, &listener, output.get());
    wl_output_set_user_data(output->output, output.get());
    outputs.push_back(std::move(output));
}

// The registry tells only the number under which the global was announced, which is why each
// output keeps its name.
void WaylandGlobals::globalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<WaylandGlobals*>(data);
    auto& list = self->outputs;
    auto gone = std::find_if(list.begin(), list.end(), [name](const auto& o) { return o->name == name; });
    if (gone == list.end()) {
        return; // the other globals stay bound until we are done with them
    }
    // Erasing the entry frees just the struct, so the proxy is destroyed first. The callback comes
    // after the erase, so that allScales no longer counts the lost output.
    wl_output_destroy((*gone)->output);
    list.erase(gone);
    if (self->outputsChanged) {
        self->outputsChanged();
    }
}

// The factor is held back until done, since an output's properties take effect together. A factor
// of 0 or below is raised to 1, so a scale is never less than 1.
void WaylandGlobals::outputScale(void* data, wl_output*, int32_t factor) {
    static_cast<WaylandOutput*>(data)->pendingScale = std::max(factor, 1);
}

// Reports only a real change. A new output starts at 1 and 1: if it sends factor 2, done finds 1
// against 2, stores 2 and calls outputsChanged; if it sends 1, nothing is called. The new scale is
// stored before the call, so the callback reads the current value.
void WaylandGlobals::outputDone(void* data, wl_output*) {
    auto* output = static_cast<WaylandOutput*>(data);
    const bool changed = output->scale != output->pendingScale;
    output->scale = output->pendingScale;
    if (changed && output->owner->outputsChanged) {
        output->owner->outputsChanged();
    }
}

// Null when the proxy is not in the list, for instance after its output was removed. The result
// points into outputs and is valid only until globalRemove drops that entry.
const WaylandOutput* WaylandGlobals::outputOf(wl_output* output) const {
    for (const auto& o : outputs) {
        if (o->output == output) {
            return o.get();
        }
    }
    return nullptr;
}

// One entry per output in the order they were bound, with equal scales repeated: two outputs at 1
// and one at 2 give 1, 1, 2. Empty when there is no output.
std::vector<int> WaylandGlobals::allScales() const {
    std::vector<int> scales;
    for (const auto& o : outputs) {
        scales.push_back(o->scale);
    }
    return scales;
}

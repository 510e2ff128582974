// The compositor's globals the display uses, bound from the registry as they are
// announced, and the outputs with their integer scales. The desktop's liveness check
// (xdg_wm_base.ping) is answered here, at once, whatever the program is doing.
#pragma once

#include "wayland-protocols/fractional-scale-v1-client.h"
#include "wayland-protocols/primary-selection-unstable-v1-client.h"
#include "wayland-protocols/viewporter-client.h"
#include "wayland-protocols/xdg-decoration-unstable-v1-client.h"
#include "wayland-protocols/xdg-shell-client.h"

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class WaylandGlobals;

struct WaylandOutput {
    WaylandGlobals* owner = nullptr;
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    int scale = 1;        // as of the last done
    int pendingScale = 1; // sent, not yet done
};

class WaylandGlobals {
  public:
    explicit WaylandGlobals(wl_display* display);
    ~WaylandGlobals();
    WaylandGlobals(const WaylandGlobals&) = delete;
    WaylandGlobals& operator=(const WaylandGlobals&) = delete;

    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
    wl_data_device_manager* dataDevices = nullptr;
    zwp_primary_selection_device_manager_v1* primarySelections = nullptr;
    std::vector<std::unique_ptr<WaylandOutput>> outputs;
    std::uint32_t seatVersion = 0;

    // Called when an output's scale changed, or an output came or went.
    std::function<void()> outputsChanged;
    // Called when the seat is bound, before its first event.
    std::function<void(wl_seat*)> seatBound;

    const WaylandOutput* outputOf(wl_output* output) const;
    std::vector<int> allScales() const;

  private:
    static void global(void* data, wl_registry* registry, std::uint32_t name,
                       const char* interface, std::uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);
    void bindOutput(std::uint32_t name, std::uint32_t version);
    static void outputScale(void* data, wl_output* output, int32_t factor);
    static void outputDone(void* data, wl_output* output);

    wl_registry* registry_;
};

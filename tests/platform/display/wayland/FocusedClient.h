// A small Wayland client for the selection tests: a mapped toplevel (a plain white
// buffer) on a test compositor, its seat, the two selection managers, and the serial of
// a click into it, which sway asks of a client that sets a selection. pump() reads and
// dispatches the connection and keeps the selections served, as the display's wait does.
#pragma once

#include "platform/display/wayland/selection/WaylandSelections.h"

#include "wayland-protocols/primary-selection-unstable-v1-client.h"
#include "wayland-protocols/xdg-shell-client.h"

#include <wayland-client.h>

#include <functional>
#include <string>

class FocusedClient {
  public:
    // socketPath: the compositor's socket, absolute.
    FocusedClient(const std::string& socketPath, const std::string& appId);
    ~FocusedClient();
    FocusedClient(const FocusedClient&) = delete;
    FocusedClient& operator=(const FocusedClient&) = delete;

    // Connected, every global bound and the window mapped; else what is missing.
    const std::string& failure() const { return failure_; }
    // The latest click's serial (0: none yet), handed to the selections as it comes.
    uint32_t serial() const { return serial_; }

    // One wait of at most timeoutMs on the connection and the selections' pipes.
    void pump(int timeoutMs);
    // Pumps until condition holds or timeoutMs passed; whether it held.
    bool pumpUntil(int timeoutMs, const std::function<bool()>& condition);

    wl_display* display() const { return display_; }
    WaylandSelections& selections() { return *selections_; }

  private:
    bool bindGlobals();
    bool mapWindow(const std::string& appId);
    void attachBuffer(int width, int height);

    friend struct FocusedClientListeners;
    std::string failure_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* shell_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_data_device_manager* dataManager_ = nullptr;
    zwp_primary_selection_device_manager_v1* primaryManager_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    bool configured_ = false;
    uint32_t serial_ = 0;
    std::unique_ptr<WaylandSelections> selections_;
};

// The seat's pointer: enter, motion, buttons and the wheel turned into queued input for
// the window under it, and the cursor from the desktop's cursor theme (the arrow, and
// the busy cursor while the program waits). Surface coordinates are logical pixels,
// which are the handheld's pixels: the surface is shown at the window's own size.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/display/wayland/PendingInput.h"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>
#include <functional>

class WaylandPointer {
  public:
    // topOf names the window a surface of ours shows (null for any other surface); route
    // takes each event, in surface coordinates, with the serial of a press (else 0).
    using Route = std::function<void(const InputEvent&, std::uint32_t serial)>;
    WaylandPointer(wl_pointer* pointer, wl_shm* shm, wl_compositor* compositor, Route route,
                   std::function<HWND(wl_surface*)> topOf);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    void showBusy(bool busy);
    // The serial of the last button press, for requests a click entitles us to.
    std::uint32_t lastButtonSerial() const { return buttonSerial_; }
    // Told every button's serial as it comes.
    std::function<void(std::uint32_t)> serialSeen;

  private:
    static void enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y);
    static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface*);
    static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                       std::uint32_t button, std::uint32_t state);
    static void axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value);
    static void frame(void* data, wl_pointer*);
    static void axisSource(void*, wl_pointer*, std::uint32_t) {}
    static void axisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void axisDiscrete(void* data, wl_pointer*, std::uint32_t axis, int32_t discrete);
    static void axisValue120(void* data, wl_pointer*, std::uint32_t axis, int32_t value120);
    void place(wl_fixed_t x, wl_fixed_t y);
    void sendWheel();
    void applyCursor();

    wl_pointer* pointer_;
    wl_shm* shm_;
    Route route_;
    std::function<HWND(wl_surface*)> topOf_;
    HWND focus_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    std::uint32_t enterSerial_ = 0;
    std::uint32_t buttonSerial_ = 0;
    // The wheel of one pointer frame: in 120ths of a notch, when the compositor counts
    // notches, else from the scroll distance.
    int wheel120_ = 0;
    bool wheelCounted_ = false;
    double wheelDistance_ = 0;
    bool busy_ = false;
    wl_cursor_theme* theme_ = nullptr;
    int themeScale_ = 0;
    wl_surface* cursorSurface_ = nullptr;
};

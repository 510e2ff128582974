// One top-level window of the program as a Wayland surface: an xdg_toplevel with its
// title, app id and fixed size, server-side decorations where the compositor offers
// them, and its frames drawn from the backing image into two shm buffers, paced by the
// compositor's frame callbacks. A hidden window has no surface at all: showing it again
// starts a new one, with a new configure. Where the compositor draws no frame, the
// buffers are larger by the client-drawn frame's insets, the frame is painted into each
// of them, and the pointer's presses on it move or close the window.
#pragma once

#include "platform/display/TopLevelLook.h"
#include "platform/display/wayland/DamageRects.h"
#include "platform/display/wayland/FramePresses.h"
#include "platform/display/wayland/PendingInput.h"
#include "platform/display/wayland/frame/ClientFrame.h"
#include "platform/display/wayland/ShmBuffers.h"
#include "platform/display/wayland/WaylandGlobals.h"
#include "platform/display/wayland/WaylandScale.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class WaylandTopLevel {
  public:
    struct Events {
        std::function<void(HWND)> closeRequested;
        // The outputs the surface is on, or the scale it prefers, changed.
        std::function<void(HWND)> scaleMayHaveChanged;
        std::function<void(HWND, bool)> activated;
    };

    WaylandTopLevel(WaylandGlobals& globals, HWND top, const TopLevelLook& look,
                    const Events& events);
    ~WaylandTopLevel();
    WaylandTopLevel(const WaylandTopLevel&) = delete;
    WaylandTopLevel& operator=(const WaylandTopLevel&) = delete;

    const TopLevelLook& shown() const { return shown_; }
    void apply(const TopLevelLook& look);
    // What the frame changed waits for the next send.
    void addDamage(const PresentedFrame& frame);
    // Sends what waits when the surface is configured and a buffer is free; unless
    // unpaced, also only when the compositor has asked for the next frame.
    void sendWaiting(bool unpaced);
    wl_surface* surface() const { return surface_; }
    ScaleReport scaleReport() const;
    // A pointer event in surface coordinates (serial: the press's, for a move): what
    // reaches the client area is queued in client coordinates; the frame's caption and
    // close button are served here.
    void pointerEvent(InputEvent event, std::uint32_t serial, PendingInput& queue);

  private:
    void createSurface();
    void destroySurface();
    void addWholeImage();
    bool drawInto(int& index, std::vector<BufferRect>& damage);
    static void configured(void* data, xdg_surface* surface, std::uint32_t serial);
    static void toplevelClose(void* data, xdg_toplevel*);
    static void decorated(void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode);
    static void entered(void* data, wl_surface*, wl_output* output);
    static void left(void* data, wl_surface*, wl_output* output);
    static void preferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale);
    static void frameDone(void* data, wl_callback* callback, std::uint32_t);
    void applyTitle();
    void applySize();
    bool framed() const { return framed_ && shown_.captioned; }
    FrameInsets insets() const;
    void frameChanged();
    void paintFrame(int index, int width, int height);
    void copyStale(cairo_surface_t* image, int index, const std::vector<BufferRect>& stale);
    static void toplevelStates(void* data, xdg_toplevel*, int32_t, int32_t, wl_array* states);
    void framePointer(const InputEvent& event, std::uint32_t serial, PendingInput& queue);

    WaylandGlobals& globals_;
    HWND top_;
    Events events_;
    TopLevelLook shown_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    wl_callback* frameCallback_ = nullptr;
    bool configured_ = false;
    int bufferScale_ = 1;
    std::unique_ptr<ShmBuffers> buffers_;
    FrameDamage waiting_;
    std::vector<wl_output*> entered_;
    std::uint32_t preferred120_ = 0;
    // The client-drawn frame: whether there is one, what it shows, and which version of
    // it each buffer holds.
    bool framed_ = false;
    ClientFrame frame_;
    bool active_ = false;
    FramePresses presses_;
    unsigned frameVersion_ = 1;
    std::array<unsigned, 2> framePainted_{};
};

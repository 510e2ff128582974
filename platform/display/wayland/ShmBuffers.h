// A window's two wl_shm buffers, in one pool over a memfd, kept for as long as the size
// stays the same. Each knows whether the compositor holds it (attached, no release yet)
// and which of the image's pixels it lacks, so a frame drawn into the older one brings
// it up to date as well.
#pragma once

#include "platform/window/FrameDamage.h"

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <string>

class ShmBuffers {
  public:
    // Null buffers (usable() false), with the reason in error, when the memory or the
    // pool cannot be made.
    ShmBuffers(wl_shm* shm, int width, int height, std::string& error);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    bool usable() const { return buffers_[0] != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    // The buffer to draw into now, or -1 while the compositor holds both.
    int free() const;
    std::uint8_t* pixels(int index) const;
    wl_buffer* buffer(int index) const { return buffers_[static_cast<unsigned>(index)]; }
    // What every buffer lacks of the image from now on (buffer coordinates).
    void markStale(const RECT& rect);
    // What index lacks; it is taken as brought up to date.
    PresentedFrame takeStale(int index);
    // index goes to the compositor: it is held until released.
    void attached(int index);

  private:
    static void released(void* data, wl_buffer* buffer);

    int width_;
    int height_;
    int stride_;
    std::size_t bytes_ = 0;
    void* memory_ = nullptr;
    std::array<wl_buffer*, 2> buffers_{};
    std::array<bool, 2> held_{};
    std::array<FrameDamage, 2> stale_;
    int lastDrawn_ = -1;
};

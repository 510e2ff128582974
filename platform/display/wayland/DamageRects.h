// The rectangles of a present as a Wayland buffer receives them: where a frame's copies
// landed and its rectangles, clipped to the image, and the copy of those pixels from the
// backing image into a buffer that may hold the image at an offset (inside a frame drawn
// around it). A buffer is brought up to date from the backing image, which already holds
// what every copy moved, so a copy is shown as the rectangle it landed on.
#pragma once

#include "platform/window/FrameDamage.h"

#include <cstdint>
#include <vector>

struct BufferRect {
    int x;
    int y;
    int width;
    int height;
};

// Each copy's destination, then each rectangle, clipped to a width x height image; the
// empty ones are left out. Image coordinates.
std::vector<BufferRect> damagedRects(const PresentedFrame& frame, int width, int height);

// Where the image's pixels are copied from and to: 4-byte pixels, rows stride bytes apart.
struct PixelPlane {
    std::uint8_t* pixels;
    int stride;
};

// Copies each rectangle of the image (already clipped to it) into the buffer, shifted by
// (offsetX, offsetY).
void copyRects(const PixelPlane& image, const PixelPlane& buffer, const std::vector<BufferRect>& rects,
               int offsetX, int offsetY);

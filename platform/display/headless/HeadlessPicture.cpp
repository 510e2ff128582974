// The moves themselves are the shared image helpers (platform/gdi/ImagePixels.h), which
// clip everything to the picture first: a frame can never write outside it.
#include "platform/display/headless/HeadlessPicture.h"

#include "platform/gdi/ImagePixels.h"
#include "platform/gdi/RectMath.h"

#include <cstdint>
#include <cstring>

namespace {

// The address of pixel x in row y, at 4 bytes a pixel. It points into raw surface memory, so
// callers flush the surface first.
unsigned char* row(cairo_surface_t* s, int y, int x) {
    return cairo_image_surface_get_data(s) +
           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s) + x * 4;
}

} // namespace

bool sameSize(cairo_surface_t* a, cairo_surface_t* b) {
    return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
           cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b);
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    if (!sameSize(a, b)) {
        return false;
    }
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int width = cairo_image_surface_get_width(a);
    for (int y = 0, h = cairo_image_surface_get_height(a); y < h; ++y) {
        const auto* pa = reinterpret_cast<const std::uint32_t*>(row(a, y, 0));
        const auto* pb = reinterpret_cast<const std::uint32_t*>(row(b, y, 0));
        for (int x = 0; x < width; ++x) {
            // The mask drops the top byte, so 0xFF102030 equals 0x00102030. A new picture has zero
            // there and could otherwise differ from an image that looks the same.
            if (((pa[x] ^ pb[x]) & 0x00FFFFFFu) != 0) {
                return false;
            }
        }
    }
    return true;
}

void showFrame(cairo_surface_t* picture, cairo_surface_t* image, const PresentedFrame& frame) {
    if (!sameSize(picture, image)) {
        return;
    }
    cairo_surface_flush(picture);
    cairo_surface_flush(image);
    // Copies come first because they move what the picture showed before this frame. After the
    // rectangles, they would carry new pixels to the wrong place.
    for (const ScrollCopy& copy : frame.copies) {
        moveImagePixels(picture, copy.source, copy.dx, copy.dy);
    }
    for (const RECT& r : frame.rects) {
        copyImagePixels(picture, image, r);
    }
    // Tells cairo that the pixels were changed directly, so that it does not rely on anything it
    // cached.
    cairo_surface_mark_dirty(picture);
}

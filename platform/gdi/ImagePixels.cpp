// Rows are moved with memmove, bottom up when the pixels move down, so a move whose
// source and destination overlap reads each row before it is overwritten. The caller
// flushes and marks the surfaces dirty around these, once per batch.
#include "platform/gdi/ImagePixels.h"

#include "platform/gdi/RectMath.h"

#include <cstddef>
#include <cstring>

namespace {

unsigned char* pixelAt(cairo_surface_t* s, int x, int y) {
    return cairo_image_surface_get_data(s) +
           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s) + x * 4;
}

} // namespace

RECT imageBounds(cairo_surface_t* image) {
    return RECT{0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
}

void moveImagePixels(cairo_surface_t* image, const RECT& source, int dx, int dy) {
    RECT all = imageBounds(image);
    RECT to = rectIntersect(rectOffset(rectIntersect(source, all), dx, dy), all);
    if (rectEmpty(to) || cairo_image_surface_get_data(image) == nullptr) {
        return;
    }
    RECT from = rectOffset(to, -dx, -dy);
    std::size_t bytes = static_cast<std::size_t>(rectWidth(to)) * 4;
    int height = rectHeight(to);
    for (int i = 0; i < height; ++i) {
        int k = dy > 0 ? height - 1 - i : i;
        std::memmove(pixelAt(image, to.left, to.top + k), pixelAt(image, from.left, from.top + k),
                     bytes);
    }
}

void copyImagePixels(cairo_surface_t* to, cairo_surface_t* from, const RECT& rect) {
    RECT r = rectIntersect(rectIntersect(rect, imageBounds(to)), imageBounds(from));
    if (rectEmpty(r) || cairo_image_surface_get_data(to) == nullptr ||
        cairo_image_surface_get_data(from) == nullptr) {
        return;
    }
    std::size_t bytes = static_cast<std::size_t>(rectWidth(r)) * 4;
    for (int y = r.top; y < r.bottom; ++y) {
        std::memcpy(pixelAt(to, r.left, y), pixelAt(from, r.left, y), bytes);
    }
}

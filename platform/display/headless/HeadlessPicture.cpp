// Rows are moved with memmove, bottom up when the pixels move down, so a copy whose
// source and destination overlap reads each row before it is overwritten. Everything
// is clipped to the picture first: a frame can never write outside it.
#include "platform/display/headless/HeadlessPicture.h"

#include "platform/gdi/RectMath.h"

#include <cstdint>
#include <cstring>

namespace {

RECT bounds(cairo_surface_t* s) {
    return RECT{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

unsigned char* row(cairo_surface_t* s, int y, int x) {
    return cairo_image_surface_get_data(s) +
           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s) + x * 4;
}

void copyInside(cairo_surface_t* picture, const ScrollCopy& copy) {
    RECT all = bounds(picture);
    RECT to = rectIntersect(rectOffset(rectIntersect(copy.source, all), copy.dx, copy.dy), all);
    if (rectEmpty(to))
        return;
    RECT from = rectOffset(to, -copy.dx, -copy.dy);
    std::size_t bytes = static_cast<std::size_t>(rectWidth(to)) * 4;
    int height = rectHeight(to);
    for (int i = 0; i < height; ++i) {
        int k = copy.dy > 0 ? height - 1 - i : i;
        std::memmove(row(picture, to.top + k, to.left), row(picture, from.top + k, from.left),
                     bytes);
    }
}

void copyFrom(cairo_surface_t* picture, cairo_surface_t* image, const RECT& rect) {
    RECT r = rectIntersect(rect, bounds(picture));
    std::size_t bytes = static_cast<std::size_t>(rectWidth(r)) * 4;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(row(picture, y, r.left), row(image, y, r.left), bytes);
}

} // namespace

bool sameSize(cairo_surface_t* a, cairo_surface_t* b) {
    return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
           cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b);
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    if (!sameSize(a, b))
        return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int width = cairo_image_surface_get_width(a);
    for (int y = 0, h = cairo_image_surface_get_height(a); y < h; ++y) {
        const auto* pa = reinterpret_cast<const std::uint32_t*>(row(a, y, 0));
        const auto* pb = reinterpret_cast<const std::uint32_t*>(row(b, y, 0));
        for (int x = 0; x < width; ++x) {
            if (((pa[x] ^ pb[x]) & 0x00FFFFFFu) != 0)
                return false;
        }
    }
    return true;
}

void showFrame(cairo_surface_t* picture, cairo_surface_t* image, const PresentedFrame& frame) {
    if (!sameSize(picture, image))
        return;
    cairo_surface_flush(picture);
    cairo_surface_flush(image);
    for (const ScrollCopy& copy : frame.copies)
        copyInside(picture, copy);
    for (const RECT& r : frame.rects)
        copyFrom(picture, image, r);
    cairo_surface_mark_dirty(picture);
}

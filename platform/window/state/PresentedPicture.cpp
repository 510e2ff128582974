// What trimming costs: one more ARGB32 image per top-level window (width x height x 4
// bytes: 220 x 150 is 132 KB), one pass over the damaged pixels comparing two images at
// every present, and a copy of the pixels that differ. A full repaint of the log after a
// scroll then sends one row instead of the whole control, which on X11 is a shared-memory
// put of 212 x 13 pixels instead of 212 x 92 and on a remote server far more.
#include "platform/window/state/PresentedPicture.h"

#include "platform/gdi/ImagePixels.h"
#include "platform/gdi/RectMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Bands closer than this many rows are sent as one: a rectangle costs a request.
constexpr int bandGap = 4;

const std::uint32_t* pixelRow(cairo_surface_t* s, int y) {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                  static_cast<std::ptrdiff_t>(y) *
                                                      cairo_image_surface_get_stride(s));
}

bool samePixel(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & 0x00FFFFFFu) == 0;
}

// The columns [left, right) of the row where the two differ; empty when none.
void differingColumns(const std::uint32_t* a, const std::uint32_t* b, const RECT& r, LONG& left,
                      LONG& right) {
    left = r.left;
    while (left < r.right && samePixel(a[left], b[left])) {
        ++left;
    }
    right = r.right;
    while (right > left && samePixel(a[right - 1], b[right - 1])) {
        --right;
    }
}

bool sameSizeImages(cairo_surface_t* a, cairo_surface_t* b) {
    return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
           cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b);
}

} // namespace

std::vector<RECT> differingBands(cairo_surface_t* a, cairo_surface_t* b, const RECT& rect) {
    std::vector<RECT> bands;
    RECT r = rectIntersect(rectIntersect(rect, imageBounds(a)), imageBounds(b));
    RECT band{0, 0, 0, 0};
    const std::size_t rowBytes = static_cast<std::size_t>(std::max<LONG>(0, rectWidth(r))) * 4;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* rowA = pixelRow(a, y);
        const std::uint32_t* rowB = pixelRow(b, y);
        // Most rows are unchanged: a byte compare settles them without a look at each pixel.
        if (std::memcmp(rowA + r.left, rowB + r.left, rowBytes) == 0) {
            continue;
        }
        LONG left = 0, right = 0;
        differingColumns(rowA, rowB, r, left, right);
        if (left >= right) {
            continue;
        }
        if (!rectEmpty(band) && y - band.bottom >= bandGap) {
            bands.push_back(band);
            band = RECT{0, 0, 0, 0};
        }
        band = rectUnion(band, RECT{left, y, right, y + 1});
    }
    if (!rectEmpty(band)) {
        bands.push_back(band);
    }
    return bands;
}

PresentedFrame PresentedPicture::trim(cairo_surface_t* image, PresentedFrame frame) {
    if (image == nullptr) {
        return frame;
    }
    cairo_surface_flush(image);
    if (picture == nullptr || !sameSizeImages(picture, image)) {
        forget();
        picture =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(image),
                                       cairo_image_surface_get_height(image));
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            forget();
            return frame;
        }
        copyImagePixels(picture, image, imageBounds(image));
        cairo_surface_mark_dirty(picture);
        return frame;
    }
    for (const ScrollCopy& copy : frame.copies) {
        moveImagePixels(picture, copy.source, copy.dx, copy.dy);
    }
    FrameDamage differing;
    for (const RECT& r : frame.rects) {
        for (const RECT& band : differingBands(image, picture, r)) {
            differing.add(band);
        }
    }
    frame.rects = differing.take().rects;
    for (const RECT& r : frame.rects) {
        copyImagePixels(picture, image, r);
    }
    return frame;
}

void PresentedPicture::forget() {
    if (picture != nullptr) {
        cairo_surface_destroy(picture);
    }
    picture = nullptr;
}

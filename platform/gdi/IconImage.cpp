// Scaling icon pixels and turning them into cairo surfaces.
#include "platform/gdi/IconImage.h"

#include <cstring>

namespace {

constexpr int maxIconSize = 1024;

// Cairo's ARGB32 format expects colours already multiplied by alpha. Adding 127 before the
// division rounds to nearest: channel 200 at alpha 128 gives 25727 / 255 = 100.
std::uint32_t premultiplied(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    auto channel = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

IconImage::IconImage(std::vector<std::uint32_t> small, std::vector<std::uint32_t> large)
    : smallPixels(std::move(small)), largePixels(std::move(large)) {
    // Short input is padded with transparent pixels and long input cut, so the indexing in
    // pixels() and surface() stays in bounds.
    smallPixels.resize(smallSize * smallSize, 0);
    largePixels.resize(largeSize * largeSize, 0);
}

const std::vector<std::uint32_t>& IconImage::nearest(int size, int& sourceSize) const {
    // The switch is at 24: size 24 takes the 16-pixel image, 25 the 32-pixel one.
    bool small = size <= (smallSize + largeSize) / 2;
    sourceSize = small ? smallSize : largeSize;
    return small ? smallPixels : largePixels;
}

bool IconImage::pixels(int size, std::vector<std::uint32_t>& argb) const {
    if (size <= 0 || size > maxIconSize) {
        return false;
    }
    int from = 0;
    const std::vector<std::uint32_t>& source = nearest(size, from);
    argb.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division picks the source pixel and stays below from: at size 48 from 32, x
            // = 47 reads column 47 * 32 / 48 = 31.
            argb[y * size + x] = source[(y * from / size) * from + (x * from / size)];
        }
    }
    return true;
}

cairo_surface_t* IconImage::surface(int size) const {
    int from = 0;
    const std::vector<std::uint32_t>& source = nearest(size, from);
    // The surface keeps the source's own size, not the requested one, so the caller must scale it,
    // as DrawIconEx does.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, from, from);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    if (data == nullptr) {
        return image; // an error surface, which draws nothing
    }
    cairo_surface_flush(image);
    for (int y = 0; y < from; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < from; ++x) {
            row[x] = premultiplied(source[y * from + x]);
        }
    }
    // Cairo must be told of pixels written behind its back, or it may draw from stale content.
    cairo_surface_mark_dirty(image);
    return image;
}

/*
 * Turns a presented frame into clipped rectangles and copies their pixels from one plane to
 * another. The list from damagedRects suits copyRects, which checks no bounds itself: the
 * rectangles must fit the image and, once shifted, the buffer. Overlapping rectangles are not
 * merged, so shared pixels are copied again.
 */
#include "platform/display/wayland/DamageRects.h"

#include <algorithm>
#include <cstring>

namespace {

// Works on edges, then stores a size: with a width of 100, left -5 and right 20 become x 0 and
// width 20, while left 100 leaves nothing.
void addClipped(std::vector<BufferRect>& out, long left, long top, long right, long bottom,
                int width, int height) {
    left = std::max(left, 0L);
    top = std::max(top, 0L);
    right = std::min(right, static_cast<long>(width));
    bottom = std::min(bottom, static_cast<long>(height));
    if (left < right && top < bottom) {
        out.push_back({static_cast<int>(left), static_cast<int>(top),
                       static_cast<int>(right - left), static_cast<int>(bottom - top)});
    }
}

} // namespace

std::vector<BufferRect> damagedRects(const PresentedFrame& frame, int width, int height) {
    std::vector<BufferRect> out;
    for (const ScrollCopy& c : frame.copies) {
        const RECT& s = c.source;
        addClipped(out, static_cast<long>(s.left) + c.dx, static_cast<long>(s.top) + c.dy,
                   static_cast<long>(s.right) + c.dx, static_cast<long>(s.bottom) + c.dy, width,
                   height);
    }
    for (const RECT& r : frame.rects) {
        addClipped(out, r.left, r.top, r.right, r.bottom, width, height);
    }
    return out;
}

void copyRects(const PixelPlane& image, const PixelPlane& buffer, const std::vector<BufferRect>& rects,
               int offsetX, int offsetY) {
    constexpr int pixelBytes = 4;
    for (const BufferRect& r : rects) {
        const std::size_t rowBytes = static_cast<std::size_t>(r.width) * pixelBytes;
        for (int row = 0; row < r.height; ++row) {
            const std::uint8_t* from =
                image.pixels + static_cast<std::ptrdiff_t>(r.y + row) * image.stride +
                static_cast<std::ptrdiff_t>(r.x) * pixelBytes;
            std::uint8_t* to = buffer.pixels +
                               static_cast<std::ptrdiff_t>(r.y + offsetY + row) * buffer.stride +
                               static_cast<std::ptrdiff_t>(r.x + offsetX) * pixelBytes;
            // Goes row by row because the strides may differ. The two planes must not overlap, as
            // memcpy requires.
            std::memcpy(to, from, rowBytes);
        }
    }
}

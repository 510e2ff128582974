// Each shape is drawn once into a scratch image with a margin around it; the painted
// pixels become runs. Polygon's pixels move with the shape by whole device pixels, so
// the runs found at one place hold at every other.
#include "platform/gdi/TriangleRuns.h"

#include "platform/gdi/DrawingSession.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

// An image for one scratch drawing, with the shape's top-left corner one pixel in.
class ScratchTarget : public DrawingTarget {
  public:
    // The image is allocated in device pixels, while the clip keeps the unscaled size: 7 by 7 at
    // scale 2 gives a 14 by 14 image and a clip of 7 by 7.
    ScratchTarget(int width, int height, int scale, POINT origin)
        : image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
          scale(scale), origin(origin), clip{0, 0, width, height} {}
    ~ScratchTarget() override { cairo_surface_destroy(image); }
    cairo_surface_t* targetSurface() override { return image; }
    POINT targetOrigin() override { return origin; }
    RECT targetClip() override { return clip; }
    void targetDrawn(const RECT&) override {}
    int targetScale() override { return scale; }

    cairo_surface_t* image;
    int scale;
    POINT origin;
    RECT clip;
};

using ShapeKey = std::tuple<LONG, LONG, LONG, LONG, int>;

// Returns runs by row from the top, left to right within a row, measured from corner 0's device
// pixel and therefore often negative.
std::vector<DeviceRun> drawnRuns(const POINT corners[3], int scale) {
    LONG left = std::min({corners[0].x, corners[1].x, corners[2].x});
    LONG top = std::min({corners[0].y, corners[1].y, corners[2].y});
    LONG right = std::max({corners[0].x, corners[1].x, corners[2].x});
    LONG bottom = std::max({corners[0].y, corners[1].y, corners[2].y});
    POINT origin{1 - left, 1 - top};
    // Corners are inclusive, so a span needs one extra pixel plus one of margin on each side: x
    // from 0 to 4 gives width 7, with the shape in columns 1 to 5.
    int width = right - left + 3, height = bottom - top + 3;
    ScratchTarget target(width, height, scale, origin);
    HDC dc = createDeviceContext(&target);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    Polygon(dc, corners, 3);
    // The context goes first, because the pen and brush are still selected into it and a selected
    // object must not be deleted.
    releaseDeviceContext(dc);
    DeleteObject(pen);
    DeleteObject(brush);

    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(target.image);
    const unsigned char* data = cairo_image_surface_get_data(target.image);
    const int stride = cairo_image_surface_get_stride(target.image);
    const int anchorX = (corners[0].x + origin.x) * scale,
              anchorY = (corners[0].y + origin.y) * scale;
    std::vector<DeviceRun> runs;
    for (int y = 0; y < height * scale; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width * scale;) {
            // The drawing colour is black, so only the alpha in the top byte tells a painted pixel
            // from the transparent background.
            if ((row[x] >> 24) == 0) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width * scale && (row[x] >> 24) != 0) {
                ++x;
            }
            runs.push_back({y - anchorY, start - anchorX, x - anchorX});
        }
    }
    return runs;
}

} // namespace

// The result points into the shared map. Later insertions leave it in place, but a call that
// empties the map invalidates it, so use it before asking for another shape.
const std::vector<DeviceRun>* triangleRuns(const POINT corners[3], int deviceScale) {
    static std::map<ShapeKey, std::vector<DeviceRun>> shapes;
    for (int i = 1; i < 3; ++i) {
        // Widened to 64 bits so that distant corners cannot overflow the subtraction. Both
        // distances are taken from corner 0, and exactly 64 still passes.
        if (std::abs(std::int64_t(corners[i].x) - corners[0].x) > largestRunTriangle ||
            std::abs(std::int64_t(corners[i].y) - corners[0].y) > largestRunTriangle) {
            return nullptr;
        }
    }
    const int scale = std::clamp(deviceScale, 1, maxDeviceScale);
    // Corners (10,20), (14,20), (12,24) at scale 2 give the key {4, 0, 2, 4, 2}, wherever the
    // triangle lies. Listing the corners in another order generally makes a separate entry.
    ShapeKey key{corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                 corners[2].x - corners[0].x, corners[2].y - corners[0].y, scale};
    auto found = shapes.find(key);
    if (found == shapes.end()) {
        constexpr std::size_t keptShapes = 1024; // arrows need a few dozen
        if (shapes.size() >= keptShapes) {
            shapes.clear();
        }
        POINT shape[3] = {{0, 0},
                          {corners[1].x - corners[0].x, corners[1].y - corners[0].y},
                          {corners[2].x - corners[0].x, corners[2].y - corners[0].y}};
        found = shapes.emplace(key, drawnRuns(shape, scale)).first;
    }
    return &found->second;
}

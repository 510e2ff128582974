// Joining a batch's session or opening one for the call, filling rectangles with pixman
// (the library under cairo) and reporting what the call touched.
#include "platform/gdi/DrawingSession.h"

#include <algorithm>

#include <pixman.h>

LONG clampCoordinate(std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, -coordinateLimit, coordinateLimit));
}

RECT rectNormal(const RECT& r) {
    LONG left = clampCoordinate(r.left), right = clampCoordinate(r.right);
    LONG top = clampCoordinate(r.top), bottom = clampCoordinate(r.bottom);
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

void setColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

RECT movedClamped(const RECT& r, POINT by) {
    return {clampCoordinate(std::int64_t(r.left) + by.x),
            clampCoordinate(std::int64_t(r.top) + by.y),
            clampCoordinate(std::int64_t(r.right) + by.x),
            clampCoordinate(std::int64_t(r.bottom) + by.y)};
}

DrawingSession::DrawingSession(DeviceContext& dc) {
    if (!dc.inBatch()) {
        own.emplace(dc);
        pixels = &*own;
        return;
    }
    std::shared_ptr<SessionPixels>& shared = dc.batchSession();
    if (shared == nullptr) {
        shared = std::make_shared<SessionPixels>(dc);
    } else {
        shared->followClips(dc);
    }
    batch = shared;
    pixels = batch.get();
}

DrawingSession::~DrawingSession() {
    if (own) {
        DrawingTarget* target = own->target;
        own.reset(); // what the cairo context drew is written first
        if (!rectEmpty(drawn)) {
            target->targetDrawn(drawn);
        }
        return;
    }
    if (savedContext && pixels->contextGeneration() == savedGeneration) {
        cairo_t* context = pixels->cr();
        cairo_new_path(context);
        cairo_restore(context);
        cairo_surface_flush(pixels->surface);
    }
    if (!rectEmpty(drawn)) {
        pixels->noteDrawn(drawn);
    }
}

// Inside a batch the context is shared: each call saves its state before it changes
// anything and puts it back at its end, so every call starts from the same fresh state.
cairo_t* DrawingSession::cr() const {
    cairo_t* context = pixels->cr();
    if (batch != nullptr && context != nullptr && !savedContext) {
        cairo_save(context);
        savedContext = true;
        savedGeneration = pixels->contextGeneration();
    }
    return context;
}

void DrawingSession::touched(const RECT& rect) {
    if (!active()) {
        return;
    }
    drawn = rectUnion(
        drawn, rectIntersect(movedClamped(rectNormal(rect), pixels->origin), pixels->extents));
}

bool DrawingSession::drawable(int x, int y) const {
    return active() &&
           cairo_region_contains_point(pixels->region, x + pixels->origin.x, y + pixels->origin.y);
}

std::uint32_t* DrawingSession::pixel(int x, int y) const {
    unsigned char* data = cairo_image_surface_get_data(pixels->surface);
    int stride = cairo_image_surface_get_stride(pixels->surface);
    const int scale = pixels->scale;
    return reinterpret_cast<std::uint32_t*>(data + (y + pixels->origin.y) * scale * stride) +
           (x + pixels->origin.x) * scale;
}

// An opaque colour over whole pixels without antialiasing is what cairo would write
// itself, byte for byte; writing it here spares a cairo context and its clip for the
// commonest call there is. Each rectangle of the clip is filled in turn.
void DrawingSession::fillRect(const RECT& rect, COLORREF colour) {
    if (!active()) {
        return;
    }
    RECT r = rectIntersect(movedClamped(rectNormal(rect), pixels->origin), pixels->extents);
    if (rectEmpty(r)) {
        return;
    }
    cairo_surface_t* surface = pixels->surface;
    cairo_surface_flush(surface); // whatever a context drew comes first
    std::uint32_t argb = 0xFF000000u | (std::uint32_t(GetRValue(colour)) << 16) |
                         (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    for (int i = 0, n = cairo_region_num_rectangles(pixels->region); i < n; ++i) {
        cairo_rectangle_int_t part;
        cairo_region_get_rectangle(pixels->region, i, &part);
        RECT box = rectIntersect(r, {part.x, part.y, part.x + part.width, part.y + part.height});
        if (!rectEmpty(box)) {
            fillDevice(box, argb);
        }
    }
    const int scale = pixels->scale;
    cairo_surface_mark_dirty_rectangle(surface, r.left * scale, r.top * scale,
                                       (r.right - r.left) * scale, (r.bottom - r.top) * scale);
    drawn = rectUnion(drawn, r);
}

// Each run is cut to every rectangle of the clip, in device pixels, as cairo's clip
// would cut what Polygon draws.
void DrawingSession::fillRuns(const std::vector<DeviceRun>& runs, POINT at, const RECT& bounds,
                              COLORREF colour) {
    if (!active()) {
        return;
    }
    RECT box = rectIntersect(movedClamped(rectNormal(bounds), pixels->origin), pixels->extents);
    if (rectEmpty(box)) {
        return;
    }
    cairo_surface_t* surface = pixels->surface;
    cairo_surface_flush(surface);
    const int scale = pixels->scale;
    const int anchorX = (at.x + pixels->origin.x) * scale,
              anchorY = (at.y + pixels->origin.y) * scale;
    std::uint32_t argb = 0xFF000000u | (std::uint32_t(GetRValue(colour)) << 16) |
                         (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int i = 0, n = cairo_region_num_rectangles(pixels->region); i < n; ++i) {
        cairo_rectangle_int_t part;
        cairo_region_get_rectangle(pixels->region, i, &part);
        const int partLeft = part.x * scale, partRight = (part.x + part.width) * scale;
        const int partTop = part.y * scale, partBottom = (part.y + part.height) * scale;
        for (const DeviceRun& run : runs) {
            int y = anchorY + run.y;
            int left = std::max(anchorX + run.left, partLeft);
            int right = std::min(anchorX + run.right, partRight);
            if (y >= partTop && y < partBottom && left < right) {
                pixman_fill(reinterpret_cast<std::uint32_t*>(data), stride / 4, 32, left, y,
                            right - left, 1, argb);
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(surface, box.left * scale, box.top * scale,
                                       (box.right - box.left) * scale,
                                       (box.bottom - box.top) * scale);
    drawn = rectUnion(drawn, box);
}

// The outline's pixels one by one: a frame has a few hundred at most, and each is
// checked against the clip. Inverting the colour channels of a premultiplied pixel and
// making it opaque is what the difference with opaque white gives, byte for byte.
void DrawingSession::invertDottedOutline(const RECT& rect) {
    RECT r = rectNormal(rect);
    if (!active() || rectEmpty(r)) {
        return;
    }
    cairo_surface_t* surface = pixels->surface;
    cairo_surface_flush(surface);
    const int scale = pixels->scale;
    const std::size_t rowWords =
        static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) / 4;
    auto dot = [&](LONG x, LONG y) {
        if (((x + y) & 1) != 0 || !drawable(x, y)) {
            return;
        }
        std::uint32_t* p = pixel(x, y);
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                std::uint32_t& v = p[static_cast<std::size_t>(dy) * rowWords + dx];
                v = (v ^ 0x00FFFFFFu) | 0xFF000000u;
            }
        }
    };
    for (LONG x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) {
            dot(x, r.bottom - 1);
        }
    }
    for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) {
            dot(r.right - 1, y);
        }
    }
    RECT box = rectIntersect(movedClamped(r, pixels->origin), pixels->extents);
    if (!rectEmpty(box)) {
        cairo_surface_mark_dirty_rectangle(surface, box.left * scale, box.top * scale,
                                           (box.right - box.left) * scale,
                                           (box.bottom - box.top) * scale);
        drawn = rectUnion(drawn, box);
    }
}

// Every image coordinate covers scale x scale device pixels.
void DrawingSession::fillDevice(const RECT& box, std::uint32_t argb) {
    unsigned char* data = cairo_image_surface_get_data(pixels->surface);
    int stride = cairo_image_surface_get_stride(pixels->surface);
    const int scale = pixels->scale;
    pixman_fill(reinterpret_cast<std::uint32_t*>(data), stride / 4, 32, box.left * scale,
                box.top * scale, (box.right - box.left) * scale, (box.bottom - box.top) * scale,
                argb);
}

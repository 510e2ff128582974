// Building the clip of one drawing call, filling rectangles with pixman (the library
// under cairo) and reporting what the call touched.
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

namespace {

cairo_rectangle_int_t toCairo(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

RECT moved(const RECT& r, POINT by) {
    return {clampCoordinate(std::int64_t(r.left) + by.x),
            clampCoordinate(std::int64_t(r.top) + by.y),
            clampCoordinate(std::int64_t(r.right) + by.x),
            clampCoordinate(std::int64_t(r.bottom) + by.y)};
}

bool isImage(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
}

} // namespace

DrawingSession::DrawingSession(DeviceContext& dc) : target(dc.target()) {
    cairo_surface_t* image = target->targetSurface();
    if (image == nullptr || !isImage(image))
        return;
    scale = std::clamp(target->targetScale(), 1, maxDeviceScale);
    origin = target->targetOrigin();
    buildRegion(dc, image);
    if (cairo_region_is_empty(region))
        return;
    surface = image;
}

// Most calls only fill rectangles, which need no cairo context; one is made for the
// first call that asks for it.
cairo_t* DrawingSession::cr() const {
    if (context != nullptr || surface == nullptr)
        return context;
    context = cairo_create(surface);
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(context, r.x * scale, r.y * scale, r.width * scale, r.height * scale);
    }
    cairo_clip(context);
    cairo_scale(context, scale, scale);
    cairo_translate(context, origin.x, origin.y);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    return context;
}

void DrawingSession::buildRegion(DeviceContext& dc, cairo_surface_t* image) {
    RECT bounds{0, 0, cairo_image_surface_get_width(image) / scale,
                cairo_image_surface_get_height(image) / scale};
    RECT allowed = rectIntersect(bounds, target->targetClip());
    if (dc.paintClip())
        allowed = rectIntersect(allowed, moved(rectNormal(*dc.paintClip()), origin));
    const DcState& state = dc.state();
    if (state.clip)
        allowed = rectIntersect(allowed, moved(*state.clip, origin));
    cairo_rectangle_int_t area = toCairo(allowed);
    region = cairo_region_create_rectangle(&area);
    for (const RECT& hole : state.excluded) {
        cairo_rectangle_int_t cut = toCairo(moved(hole, origin));
        cairo_region_subtract_rectangle(region, &cut);
    }
}

DrawingSession::~DrawingSession() {
    if (context != nullptr) {
        cairo_destroy(context);
        cairo_surface_flush(surface);
    }
    // Pixels written directly were marked dirty as they were written.
    if (region != nullptr)
        cairo_region_destroy(region);
    if (!rectEmpty(drawn))
        target->targetDrawn(drawn);
}

void DrawingSession::touched(const RECT& rect) {
    if (!active())
        return;
    drawn = rectUnion(drawn, rectIntersect(moved(rectNormal(rect), origin), regionExtents()));
}

bool DrawingSession::drawable(int x, int y) const {
    return active() && cairo_region_contains_point(region, x + origin.x, y + origin.y);
}

std::uint32_t* DrawingSession::pixel(int x, int y) const {
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(data + (y + origin.y) * scale * stride) +
           (x + origin.x) * scale;
}

// An opaque colour over whole pixels without antialiasing is what cairo would write
// itself, byte for byte; writing it here spares a cairo context and its clip for the
// commonest call there is. Each rectangle of the clip is filled in turn.
void DrawingSession::fillRect(const RECT& rect, COLORREF colour) {
    if (!active())
        return;
    RECT r = rectIntersect(moved(rectNormal(rect), origin), regionExtents());
    if (rectEmpty(r))
        return;
    cairo_surface_flush(surface); // whatever a context drew comes first
    std::uint32_t argb = 0xFF000000u | (std::uint32_t(GetRValue(colour)) << 16) |
                         (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t part;
        cairo_region_get_rectangle(region, i, &part);
        RECT box = rectIntersect(r, {part.x, part.y, part.x + part.width, part.y + part.height});
        if (!rectEmpty(box))
            fillDevice(box, argb);
    }
    cairo_surface_mark_dirty_rectangle(surface, r.left * scale, r.top * scale,
                                       (r.right - r.left) * scale, (r.bottom - r.top) * scale);
    touched({r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y});
}

// Every image coordinate covers scale x scale device pixels.
void DrawingSession::fillDevice(const RECT& box, std::uint32_t argb) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    pixman_fill(reinterpret_cast<std::uint32_t*>(data), stride / 4, 32, box.left * scale,
                box.top * scale, (box.right - box.left) * scale, (box.bottom - box.top) * scale,
                argb);
}

RECT DrawingSession::regionExtents() const {
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(region, &extents);
    return {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
}

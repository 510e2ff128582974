// Asking the target for its pixels and geometry, building the clip region and the cairo
// context, and handing a batch's drawn areas back to the target at its end. Asking the
// target costs a walk of the window tree, so a batch asks once.
#include "platform/gdi/SessionPixels.h"

#include "platform/gdi/DrawingBatch.h"
#include "platform/gdi/DrawingSession.h"

#include <algorithm>

namespace {

std::uint64_t sessionsOpened = 0;

bool isImage(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_format_t format = cairo_image_surface_get_format(surface);
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
}

cairo_rectangle_int_t toCairo(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Two absent values are equal. The dereference is reached when both sides hold a value, because
// the first test has already settled the mixed case.
bool sameOptional(const std::optional<RECT>& a, const std::optional<RECT>& b) {
    return a.has_value() == b.has_value() && (!a || sameRect(*a, *b));
}

} // namespace

std::uint64_t drawingSessionsOpened() {
    return sessionsOpened;
}

SessionPixels::SessionPixels(DeviceContext& dc) : target(dc.target()) {
    // Counted before the image is looked at, so a session that finds nothing to draw on counts
    // too.
    ++sessionsOpened;
    cairo_surface_t* image = target->targetSurface();
    // Leaving here keeps surface and region null. active() is then false, cr() returns null, and
    // the destructor skips both releases.
    if (image == nullptr || !isImage(image)) {
        return;
    }
    // Held, so that an image made again while a batch is open cannot vanish under it.
    surface = cairo_surface_reference(image);
    // The lower bound of 1 also keeps the divisions below from dividing by zero.
    scale = std::clamp(target->targetScale(), 1, maxDeviceScale);
    origin = target->targetOrigin();
    // The image is measured in device pixels and the clip in unscaled ones: an image 480 wide at
    // scale 2 gives a right edge of 240.
    RECT bounds{0, 0, cairo_image_surface_get_width(image) / scale,
                cairo_image_surface_get_height(image) / scale};
    // Kept apart from the region, so that followClips() can rebuild the region without asking the
    // target again.
    visible = rectIntersect(bounds, target->targetClip());
    madeWith = clipsOf(dc);
    buildRegion();
}

SessionPixels::~SessionPixels() {
    // The context goes first, since dropContext() flushes the surface and so needs it still held.
    // The areas are reported last, when the pixels are written.
    dropContext();
    if (region != nullptr) {
        cairo_region_destroy(region);
    }
    if (surface != nullptr) {
        cairo_surface_destroy(surface);
    }
    for (const RECT& drawn : drawnByCalls) {
        target->targetDrawn(drawn);
    }
}

SessionPixels::Clips SessionPixels::clipsOf(DeviceContext& dc) {
    return {dc.paintClip(), dc.state().clip, dc.state().excluded};
}

// The excluded rectangles are compared in order, so the same holes listed differently count as a
// change and cost one rebuild.
bool SessionPixels::clipsMatch(DeviceContext& dc) const {
    const DcState& state = dc.state();
    return sameOptional(dc.paintClip(), madeWith.paint) &&
           sameOptional(state.clip, madeWith.clip) &&
           std::equal(state.excluded.begin(), state.excluded.end(), madeWith.excluded.begin(),
                      madeWith.excluded.end(), sameRect);
}

void SessionPixels::followClips(DeviceContext& dc) {
    if (surface == nullptr || clipsMatch(dc)) {
        return;
    }
    dropContext(); // its clip is the old one
    cairo_region_destroy(region);
    // The copy must be renewed before buildRegion(), which reads the clips from madeWith and not
    // from the context.
    madeWith = clipsOf(dc);
    buildRegion();
}

void SessionPixels::buildRegion() {
    RECT allowed = visible;
    if (madeWith.paint) {
        allowed = rectIntersect(allowed, movedClamped(rectNormal(*madeWith.paint), origin));
    }
    if (madeWith.clip) {
        allowed = rectIntersect(allowed, movedClamped(*madeWith.clip, origin));
    }
    cairo_rectangle_int_t area = toCairo(allowed);
    region = cairo_region_create_rectangle(&area);
    for (const RECT& hole : madeWith.excluded) {
        cairo_rectangle_int_t cut = toCairo(movedClamped(hole, origin));
        cairo_region_subtract_rectangle(region, &cut);
    }
    cairo_rectangle_int_t box;
    // This is the bounding box: with holes cut out, a pixel inside extents can still lie outside
    // the region.
    cairo_region_get_extents(region, &box);
    extents = {box.x, box.y, box.x + box.width, box.y + box.height};
}

cairo_t* SessionPixels::cr() {
    if (context != nullptr || !active()) {
        return context;
    }
    context = cairo_create(surface);
    // The clip path is added before the scale is set, so each rectangle is multiplied by hand. The
    // region's rectangles do not overlap, and together they form one clip.
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(context, r.x * scale, r.y * scale, r.width * scale, r.height * scale);
    }
    cairo_clip(context);
    // Scale first, then translate, so the origin is scaled too: at scale 2 with origin (10, 20),
    // the point (3, 4) lands on device pixel (26, 48).
    cairo_scale(context, scale, scale);
    cairo_translate(context, origin.x, origin.y);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    return context;
}

void SessionPixels::dropContext() {
    // With no context there is nothing to invalidate, so the generation stays as it is and
    // repeated calls cost nothing.
    if (context == nullptr) {
        return;
    }
    cairo_destroy(context);
    context = nullptr;
    ++generation;
    cairo_surface_flush(surface);
}

// An earlier rectangle that a new, larger one covers stays in the list, so both are reported.
void SessionPixels::noteDrawn(const RECT& imageRect) {
    for (const RECT& r : drawnByCalls) {
        if (r.left <= imageRect.left && r.top <= imageRect.top && r.right >= imageRect.right &&
            r.bottom >= imageRect.bottom) {
            return;
        }
    }
    drawnByCalls.push_back(imageRect);
}

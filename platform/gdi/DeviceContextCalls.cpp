// The context calls that change state rather than pixels: creation and release for the
// window manager, selecting objects, colours and modes, saving and the clip.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawingSession.h"

#include <algorithm>

HDC createDeviceContext(DrawingTarget* target) {
    return DeviceContext::create(target);
}

// The rectangle replaces the paint region and also drops the clip and holes set by
// IntersectClipRect and ExcludeClipRect; null leaves the context with none of them.
void setDeviceContextClip(HDC dc, const RECT* clipInDcCoordinates) {
    if (DeviceContext* context = DeviceContext::find(dc)) {
        context->setPaintClip(clipInDcCoordinates);
    }
}

void releaseDeviceContext(HDC dc) {
    DeviceContext::release(dc);
}

namespace {

// The state setters and getters share one shape: an unknown context answers failure,
// a known one hands back what the field held.
template <class T>
T exchangeState(HDC dc, T DcState::*field, T value, T failure) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return failure;
    }
    // The old value is read before the write, since callers keep it to put the setting back later.
    T previous = context->state().*field;
    context->state().*field = value;
    return previous;
}

template <class T>
T readState(HDC dc, T DcState::*field, T failure) {
    DeviceContext* context = DeviceContext::find(dc);
    return context == nullptr ? failure : context->state().*field;
}

} // namespace

DrawingTarget* deviceContextTarget(HDC dc) {
    DeviceContext* context = DeviceContext::find(dc);
    return context == nullptr ? nullptr : context->target();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = DeviceContext::find(dc);
    const GdiObject* selected = GdiObjectTable::instance().find(object);
    // Both handles are checked before anything changes, so a failed call leaves the earlier
    // selection in place.
    if (context == nullptr || selected == nullptr) {
        return nullptr;
    }
    DcState& state = context->state();
    // The object's kind picks the slot, and whatever is neither brush nor pen lands in the font
    // slot. A new kind of object would need its own case here.
    HGDIOBJ* slot = selected->kind == GdiKind::Brush ? &state.brush
                    : selected->kind == GdiKind::Pen ? &state.pen
                                                     : &state.font;
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = DeviceContext::find(dc);
    // Zero is neither TRANSPARENT nor OPAQUE, so it can stand for failure. An unknown mode is
    // refused without touching the stored one.
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    int previous = context->state().bkMode;
    context->state().bkMode = mode;
    return previous;
}

int GetBkMode(HDC dc) {
    return readState(dc, &DcState::bkMode, 0);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    // The mask drops the top byte, so 0x02112233 is kept as 0x00112233 and a stored colour can
    // never equal CLR_INVALID.
    return exchangeState(dc, &DcState::bkColour, colour & 0x00FFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) {
    return readState(dc, &DcState::bkColour, CLR_INVALID);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return exchangeState(dc, &DcState::textColour, colour & 0x00FFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) {
    return readState(dc, &DcState::textColour, CLR_INVALID);
}

UINT SetTextAlign(HDC dc, UINT align) {
    return exchangeState(dc, &DcState::textAlign, align, 0u);
}

UINT GetTextAlign(HDC dc) {
    return readState(dc, &DcState::textAlign, 0u);
}

int SaveDC(HDC dc) {
    DeviceContext* context = DeviceContext::find(dc);
    // Saves are numbered from 1, which leaves 0 free for failure.
    return context == nullptr ? 0 : context->save();
}

BOOL RestoreDC(HDC dc, int saved) {
    DeviceContext* context = DeviceContext::find(dc);
    return context != nullptr && context->restore(saved) ? TRUE : FALSE;
}

namespace {

int clipKind(const DcState& state) {
    // The empty clip is tested first, so it answers NULLREGION even when there are holes. The
    // paint region and the target's bounds play no part here.
    if (state.clip && rectEmpty(*state.clip)) {
        return NULLREGION;
    }
    return state.excluded.empty() ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return 0;
    }
    DcState& state = context->state();
    // The corners may come in either order; rectNormal sorts them and limits their range.
    RECT box = rectNormal({left, top, right, bottom});
    // The clip can only shrink: 10 to 50 followed by 30 to 80 leaves 30 to 50. Getting a wider one
    // back takes RestoreDC or a new paint region.
    state.clip = state.clip ? rectIntersect(*state.clip, box) : box;
    return clipKind(state);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return 0;
    }
    DcState& state = context->state();
    RECT hole = rectNormal({left, top, right, bottom});
    // An empty hole removes nothing, yet recording it would turn the answer into COMPLEXREGION.
    if (!rectEmpty(hole)) {
        state.excluded.push_back(hole);
    }
    return clipKind(state);
}

int GetClipBox(HDC dc, RECT* box) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || box == nullptr) {
        return 0;
    }
    cairo_surface_t* surface = context->target()->targetSurface();
    POINT origin = context->target()->targetOrigin();
    RECT area = context->target()->targetClip();
    // The lower bound of 1 also keeps the divisions below from dividing by zero.
    int scale = std::clamp(context->target()->targetScale(), 1, maxDeviceScale);
    if (surface != nullptr && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        // The surface is measured in device pixels and the area in image coordinates: 480 pixels
        // at scale 2 are 240 units.
        area = rectIntersect(area, {0, 0, cairo_image_surface_get_width(surface) / scale,
                                    cairo_image_surface_get_height(surface) / scale});
    }
    // This moves the area from image to context coordinates, and has to come before the two clips
    // below, which are already in the latter. With an origin at x 10, 0 to 240 becomes -10 to 230.
    area = {area.left - origin.x, area.top - origin.y, area.right - origin.x,
            area.bottom - origin.y};
    if (context->paintClip()) {
        area = rectIntersect(area, rectNormal(*context->paintClip()));
    }
    if (context->state().clip) {
        area = rectIntersect(area, *context->state().clip);
    }
    *box = area;
    // Holes are not cut out of the box; they show only in the returned kind.
    return rectEmpty(area) ? NULLREGION : clipKind(context->state());
}

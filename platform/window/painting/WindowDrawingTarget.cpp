// Device contexts draw straight into the top-level window's backing image, clipped to
// what of the window is visible and, while the window paints, to what it paints.
#include "platform/window/painting/WindowDrawingTarget.h"
#include "platform/window/painting/DeferredMoves.h"

#include "platform/gdi/RectMath.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"
#include <algorithm>

cairo_surface_t* WindowDrawingTarget::targetSurface() {
    deferredMoves::settleForDrawing(windows, window);
    WindowRecord* top = windows.find(geometry::topLevelOf(windows, window));
    return top == nullptr ? nullptr : top->image;
}

POINT WindowDrawingTarget::targetOrigin() {
    if (part == Part::WholeWindow) {
        return geometry::windowOriginInImage(windows, window);
    }
    return geometry::clientOriginInImage(windows, window);
}

RECT WindowDrawingTarget::targetClip() {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return RECT{0, 0, 0, 0};
    }
    RECT clip = geometry::visibleInImage(windows, window, part == Part::WholeWindow);
    if (part != Part::WholeWindow && w->painting) {
        POINT o = geometry::clientOriginInImage(windows, window);
        clip = rectIntersect(clip, rectOffset(w->paintRect, o.x, o.y));
    }
    return clip;
}

// The scale the image was made at, which is the interface's unless it changed since.
int WindowDrawingTarget::targetScale() {
    WindowRecord* top = windows.find(geometry::topLevelOf(windows, window));
    if (top == nullptr || top->image == nullptr) {
        return 1;
    }
    SIZE s = geometry::imageSize(*top);
    return std::max(1, cairo_image_surface_get_width(top->image) / std::max<LONG>(s.cx, 1));
}

void WindowDrawingTarget::targetDrawn(const RECT& imageRect) {
    WindowRecord* w = windows.find(window);
    if (w == nullptr) {
        return;
    }
    RECT drawn = rectIntersect(imageRect, geometry::visibleInImage(windows, window, true));
    if (rectEmpty(drawn)) {
        return;
    }
    presenting::noteDrawn(windows, geometry::topLevelOf(windows, window), drawn);
    if (!w->painting) {
        painting::invalidateFrom(windows, window, drawn, false);
    }
}

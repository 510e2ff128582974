// ScrollWindowEx: the pixels move inside the backing image (once the image is next drawn
// into or read, and not at all if the window repaints all of where they went by then)
// and the move is noted as a scroll copy of the frame, so a display repeats it on its own picture
// instead of receiving the pixels again. What the move uncovers, and what it brought out from under
// a window painted over this one, becomes the caller's to paint.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ImagePixels.h"
#include "platform/gdi/RectMath.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/painting/DeferredMoves.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace {

// The parts of outer not inside inner: up to four bands, top, bottom, left, right.
void addDifference(std::vector<RECT>& out, const RECT& outer, const RECT& inner) {
    RECT cut = rectIntersect(outer, inner);
    if (rectEmpty(cut)) {
        if (!rectEmpty(outer)) {
            out.push_back(outer);
        }
        return;
    }
    RECT pieces[] = {{outer.left, outer.top, outer.right, cut.top},
                     {outer.left, cut.bottom, outer.right, outer.bottom},
                     {outer.left, cut.top, cut.left, cut.bottom},
                     {cut.right, cut.top, outer.right, cut.bottom}};
    for (const RECT& piece : pieces) {
        if (!rectEmpty(piece)) {
            out.push_back(piece);
        }
    }
}

// Where the pixels of the windows painted after this one (its children, siblings over
// it) went: the scroll carried them into this window's area, which must be painted again.
void addCarriedOver(std::vector<RECT>& out, HWND window, const RECT& fromImage, const RECT& toImage,
                    int dx, int dy) {
    std::vector<HWND> order =
        painting::paintOrder(windowSystem(), geometry::topLevelOf(windowSystem(), window));
    auto self = std::find(order.begin(), order.end(), window);
    if (self == order.end()) {
        return;
    }
    POINT o = geometry::clientOriginInImage(windowSystem(), window);
    for (auto it = self + 1; it != order.end(); ++it) {
        RECT over = rectIntersect(geometry::visibleInImage(windowSystem(), *it, true), fromImage);
        RECT landed = rectIntersect(rectOffset(over, dx, dy), toImage);
        if (!rectEmpty(landed)) {
            out.push_back(rectOffset(landed, -o.x, -o.y));
        }
    }
}

// An invalid part inside the scrolled area moves with its pixels (and stays where it
// was: one bounding rectangle cannot say less).
void carryInvalidArea(WindowRecord& w, const RECT& scrollArea, const RECT& clipArea, int dx,
                      int dy) {
    if (!w.invalid) {
        return;
    }
    RECT moved =
        rectIntersect(rectOffset(rectIntersect(w.invalidRect, scrollArea), dx, dy), clipArea);
    w.invalidRect = rectUnion(w.invalidRect, moved);
}

void scrollChildren(HWND window, const RECT* scroll, const RECT& scrollArea, int dx, int dy) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    for (HWND child : std::vector<HWND>(w->children)) {
        WindowRecord* c = findWindow(child);
        if (c == nullptr || (scroll != nullptr && rectEmpty(rectIntersect(c->rect, scrollArea)))) {
            continue;
        }
        SetWindowPos(child, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// fromImage, dx and dy are in the handheld's pixels, as the frame's damage is; the image
// holds scale x scale device pixels for each of them.
void movePixels(HWND window, const RECT& fromImage, int dx, int dy) {
    WindowRecord* top = findWindow(geometry::topLevelOf(windowSystem(), window));
    if (top == nullptr || top->image == nullptr || rectEmpty(fromImage)) {
        return;
    }
    const int scale = interfaceScale();
    const RECT fromDevice{fromImage.left * scale, fromImage.top * scale, fromImage.right * scale,
                          fromImage.bottom * scale};
    POINT o = geometry::clientOriginInImage(windowSystem(), window);
    deferredMoves::defer(windowSystem(), *top,
                         DeferredMove{window, rectOffset(rectOffset(fromImage, dx, dy), -o.x, -o.y),
                                      o, fromDevice, dx * scale, dy * scale});
    const RECT device = imageBounds(top->image);
    const RECT bounds{0, 0, device.right / scale, device.bottom / scale};
    presenting::noteScrolled(windowSystem(), top->handle, fromImage, bounds, dx, dy);
}

} // namespace

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip,
                   void* updateRegion, RECT* update, UINT flags) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || updateRegion != nullptr) {
        return 0;
    }
    SIZE size = geometry::clientSize(*w);
    RECT client{0, 0, size.cx, size.cy};
    // A move as wide as the area uncovers all of it; clamping keeps the sums in range.
    dx = std::clamp<int>(dx, -size.cx, size.cx);
    dy = std::clamp<int>(dy, -size.cy, size.cy);
    RECT scrollArea = scroll != nullptr ? rectIntersect(*scroll, client) : client;
    RECT clipArea = clip != nullptr ? rectIntersect(*clip, client) : client;
    RECT affected = rectIntersect(scrollArea, clipArea);

    // Only pixels that can be seen are moved, and only to where they can be seen.
    POINT o = geometry::clientOriginInImage(windowSystem(), window);
    RECT visible = geometry::visibleInImage(windowSystem(), window, false);
    RECT toImage = rectIntersect(
        rectOffset(rectIntersect(rectOffset(scrollArea, dx, dy), clipArea), o.x, o.y), visible);
    toImage = rectIntersect(toImage, rectOffset(visible, dx, dy));
    RECT fromImage = rectEmpty(toImage) ? RECT{0, 0, 0, 0} : rectOffset(toImage, -dx, -dy);

    std::vector<RECT> uncovered;
    addDifference(uncovered, affected,
                  rectEmpty(toImage) ? toImage : rectOffset(toImage, -o.x, -o.y));
    addCarriedOver(uncovered, window, fromImage, toImage, dx, dy);
    movePixels(window, fromImage, dx, dy);
    // What lay over the moved pixels' new place was overwritten in the image.
    painting::invalidateFrom(windowSystem(), window, toImage, false);
    if ((w = findWindow(window)) != nullptr) {
        carryInvalidArea(*w, scrollArea, clipArea, dx, dy);
    }

    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : uncovered) {
        bounds = rectUnion(bounds, r);
    }
    if (flags & SW_INVALIDATE) {
        for (const RECT& r : uncovered) {
            InvalidateRect(window, &r, (flags & SW_ERASE) ? TRUE : FALSE);
        }
    }
    if (flags & SW_SCROLLCHILDREN) {
        scrollChildren(window, scroll, scrollArea, dx, dy);
    }
    if (update != nullptr) {
        *update = bounds;
    }
    if (uncovered.empty()) {
        return NULLREGION;
    }
    return uncovered.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

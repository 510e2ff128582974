// Invalidation spreads in painter's order and paints happen one window at a time, so a
// window that paints over another always has that other paint again after it. Bounded
// loops only: painting now gives up after a few rounds per window, so a window that
// invalidates itself while it paints cannot hang the caller.
#include "platform/window/painting/Painting.h"
#include "platform/window/painting/DeferredMoves.h"

#include "platform/gdi/RectMath.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>

namespace painting {

std::vector<HWND> paintOrder(WindowSystem& windows, HWND top) {
    return windows.walk({top}, WindowSystem::Siblings::BottomFirst);
}

namespace {

void markWindow(WindowSystem& windows, WindowRecord& w, const RECT& imageRect) {
    RECT whole = rectIntersect(geometry::visibleInImage(windows, w.handle, true), imageRect);
    if (rectEmpty(whole)) {
        return;
    }
    RECT client = rectIntersect(geometry::visibleInImage(windows, w.handle, false), imageRect);
    if (!rectEmpty(client)) {
        POINT o = geometry::clientOriginInImage(windows, w.handle);
        RECT local = rectOffset(client, -o.x, -o.y);
        w.invalidRect = w.invalid ? rectUnion(w.invalidRect, local) : local;
        w.invalid = true;
        w.erase = true;
    }
    if (client.left != whole.left || client.top != whole.top || client.right != whole.right ||
        client.bottom != whole.bottom) {
        w.frameDirty = true;
    }
}

} // namespace

void invalidateFrom(WindowSystem& windows, HWND w, const RECT& imageRect, bool includeSelf) {
    if (rectEmpty(imageRect)) {
        return;
    }
    std::vector<HWND> order = paintOrder(windows, geometry::topLevelOf(windows, w));
    auto start = std::find(order.begin(), order.end(), w);
    if (start == order.end()) {
        return;
    }
    if (!includeSelf) {
        ++start;
    }
    for (auto it = start; it != order.end(); ++it) {
        if (WindowRecord* r = windows.find(*it)) {
            markWindow(windows, *r, imageRect);
        }
    }
}

void invalidateWhole(WindowSystem& windows, HWND w) {
    WindowRecord* r = windows.find(w);
    if (r == nullptr) {
        return;
    }
    r->frameDirty = true;
    invalidateFrom(windows, w, geometry::visibleInImage(windows, w, true), true);
}

void invalidateUncovered(WindowSystem& windows, HWND w, const RECT& oldImageRect) {
    WindowRecord* r = windows.find(w);
    if (r == nullptr || rectEmpty(oldImageRect)) {
        return;
    }
    if (r->parent != nullptr) {
        invalidateFrom(windows, r->parent, oldImageRect, true);
    }
}

bool needsPaint(WindowSystem& windows, const WindowRecord& r) {
    if (!r.invalid && !r.frameDirty) {
        return false;
    }
    return !rectEmpty(geometry::visibleInImage(windows, r.handle, true));
}

HWND nextToPaint(WindowSystem& windows, HWND onlyWindow) {
    // Frames are redrawn along the way; a bound keeps a window that dirties its own
    // frame while drawing it from spinning here.
    for (int round = 0; round < 64; ++round) {
        HWND frame = nullptr;
        for (HWND top : std::vector<HWND>(windows.topLevels())) {
            for (HWND h : paintOrder(windows, top)) {
                WindowRecord* r = windows.find(h);
                if (r == nullptr || !needsPaint(windows, *r)) {
                    continue;
                }
                if (onlyWindow != nullptr && h != onlyWindow) {
                    continue;
                }
                if (r->frameDirty) {
                    frame = h;
                    break;
                }
                if (r->invalid) {
                    return h;
                }
            }
            if (frame != nullptr) {
                break;
            }
        }
        if (frame == nullptr) {
            return nullptr;
        }
        paintFrame(windows, frame);
    }
    return nullptr;
}

void paintFrame(WindowSystem& windows, HWND w) {
    WindowRecord* r = windows.find(w);
    if (r == nullptr) {
        return;
    }
    r->frameDirty = false;
    SendMessageW(w, WM_NCPAINT, 1, 0);
}

bool anythingToPaint(WindowSystem& windows) {
    for (HWND top : windows.topLevels()) {
        for (HWND h : paintOrder(windows, top)) {
            WindowRecord* r = windows.find(h);
            if (r != nullptr && needsPaint(windows, *r)) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The first window from `from` on, in painter's order, that needs painting and shows
// something inside area.
HWND nextInside(WindowSystem& windows, HWND from, const RECT& area) {
    std::vector<HWND> order = paintOrder(windows, geometry::topLevelOf(windows, from));
    auto start = std::find(order.begin(), order.end(), from);
    for (auto it = start; it != order.end(); ++it) {
        WindowRecord* r = windows.find(*it);
        if (r != nullptr && needsPaint(windows, *r) &&
            !rectEmpty(rectIntersect(geometry::visibleInImage(windows, *it, true), area))) {
            return *it;
        }
    }
    return nullptr;
}

// True when a window that paints under w still waits for its paint.
bool ancestorNeedsPaint(WindowSystem& windows, HWND w) {
    WindowRecord* r = windows.find(w);
    for (HWND a = r != nullptr ? r->parent : nullptr; a != nullptr;) {
        WindowRecord* ar = windows.find(a);
        if (ar == nullptr) {
            return false;
        }
        if (needsPaint(windows, *ar)) {
            return true;
        }
        a = ar->parent;
    }
    return false;
}

} // namespace

void paintNow(WindowSystem& windows, HWND window) {
    // Only the window and what lies over it: a sibling elsewhere that is merely waiting
    // for its own paint is left to the loop, as on the handheld. When a window under it
    // still has to paint, the whole tree goes, so that paint cannot cover it afterwards.
    HWND from =
        ancestorNeedsPaint(windows, window) ? geometry::topLevelOf(windows, window) : window;
    RECT area = geometry::visibleInImage(windows, from, true);
    std::size_t rounds = 4 * paintOrder(windows, geometry::topLevelOf(windows, window)).size() + 16;
    for (std::size_t i = 0; i < rounds; ++i) {
        HWND next = nextInside(windows, from, area);
        if (next == nullptr) {
            break;
        }
        WindowRecord* r = windows.find(next);
        if (r->frameDirty) {
            paintFrame(windows, next);
        }
        r = windows.find(next);
        if (r == nullptr || !r->invalid) {
            continue;
        }
        unsigned begun = r->beginPaintCount;
        SendMessageW(next, WM_PAINT, 0, 0);
        r = windows.find(next);
        if (r != nullptr && r->beginPaintCount == begun) {
            r->invalid = false; // a procedure that never begins painting must not spin
        }
    }
    presenting::presentDue(windows);
}

void syncImage(WindowSystem& windows, HWND top) {
    WindowRecord* t = windows.find(top);
    if (t == nullptr || t->parent != nullptr) {
        return;
    }
    SIZE s = geometry::imageSize(*t);
    int scale = interfaceScale();
    if (t->image != nullptr && cairo_image_surface_get_width(t->image) == s.cx * scale &&
        cairo_image_surface_get_height(t->image) == s.cy * scale) {
        return;
    }
    releaseImage(*t);
    // The image has scale x scale device pixels for every handheld pixel of the window.
    t->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.cx * scale, s.cy * scale);
    cairo_t* cr = cairo_create(t->image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    presenting::restart(*t);
}

void releaseImage(WindowRecord& top) {
    deferredMoves::forget(top);
    if (top.image != nullptr) {
        cairo_surface_destroy(top.image);
    }
    top.image = nullptr;
}

} // namespace painting

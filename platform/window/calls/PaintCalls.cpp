// The painting calls of the public API. BeginPaint validates before it erases, so what
// the window invalidates while it paints is painted again; its device context, and every
// other one of the window while it paints, is clipped to what is being painted.
#include "platform/gdi/DrawingTarget.h"
#include "platform/gdi/RectMath.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/painting/WindowDrawingTarget.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <cstring>

namespace {

RECT clientArea(const WindowRecord& w) {
    SIZE s = geometry::clientSize(w);
    return RECT{0, 0, s.cx, s.cy};
}

// The paint context of each window that is painting, keyed by nothing but the window.
struct PaintContext {
    HWND window;
    HDC dc;
    std::unique_ptr<DrawingTarget> target;
};
std::vector<PaintContext> paintContexts;

} // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    RECT area = rect != nullptr ? rectIntersect(*rect, clientArea(*w)) : clientArea(*w);
    if (rectEmpty(area)) {
        return TRUE;
    }
    // Already to be painted there: whatever lies over it was marked with it, and what
    // paints over it before then is marked again when this window draws. A control
    // that changes many times a frame pays the walk over the window tree once.
    RECT known = rectIntersect(w->invalidRect, area);
    if (w->invalid && (w->erase || !erase) && known.left == area.left && known.top == area.top &&
        known.right == area.right && known.bottom == area.bottom) {
        return TRUE;
    }
    POINT o = geometry::clientOriginInImage(windowSystem(), window);
    RECT imageArea = rectIntersect(rectOffset(area, o.x, o.y),
                                   geometry::visibleInImage(windowSystem(), window, false));
    if (rectEmpty(imageArea)) {
        // Hidden: remember it, it is painted whole when shown anyway.
        w->invalidRect = w->invalid ? rectUnion(w->invalidRect, area) : area;
        w->invalid = true;
        w->erase = w->erase || erase;
        return TRUE;
    }
    bool wasErase = w->erase;
    painting::invalidateFrom(windowSystem(), window, imageArea, true);
    if (WindowRecord* again = findWindow(window)) {
        again->erase = wasErase || erase;
    }
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (rect == nullptr) {
        w->invalid = false;
        w->erase = false;
        return TRUE;
    }
    // One bounding rectangle: validating part of it only shrinks it when a whole side goes.
    RECT& u = w->invalidRect;
    RECT cut = rectIntersect(u, *rect);
    if (!w->invalid || rectEmpty(cut)) {
        return TRUE;
    }
    if (cut.left == u.left && cut.right == u.right) {
        if (cut.top == u.top) {
            u.top = cut.bottom;
        } else if (cut.bottom == u.bottom) {
            u.bottom = cut.top;
        }
    } else if (cut.top == u.top && cut.bottom == u.bottom) {
        if (cut.left == u.left) {
            u.left = cut.right;
        } else if (cut.right == u.right) {
            u.right = cut.left;
        }
    }
    if (rectEmpty(u)) {
        w->invalid = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
    }
    bool any = w->invalid && !rectEmpty(w->invalidRect);
    if (any && erase && w->erase) {
        w->erase = false;
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(window)), 0);
    }
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    if (findWindow(window) == nullptr) {
        return FALSE;
    }
    painting::paintNow(windowSystem(), window);
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, void*, UINT flags) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (flags & RDW_FRAME) {
        w->frameDirty = true;
    }
    if (flags & RDW_INVALIDATE) {
        InvalidateRect(window, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(window);
    }
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || paint == nullptr) {
        return nullptr;
    }
    std::memset(paint, 0, sizeof *paint);
    ++w->beginPaintCount;
    if (w->frameDirty) {
        painting::paintFrame(windowSystem(), window);
    }
    w = findWindow(window);
    if (w == nullptr) {
        return nullptr;
    }
    RECT update = w->invalid ? rectIntersect(w->invalidRect, clientArea(*w)) : RECT{0, 0, 0, 0};
    bool erase = w->invalid && w->erase;
    w->invalid = false;
    w->erase = false;
    w->painting = true;
    w->paintRect = update;
    auto target = std::make_unique<WindowDrawingTarget>(windowSystem(), window,
                                                        WindowDrawingTarget::Part::Paint);
    HDC dc = createDeviceContext(target.get());
    paintContexts.push_back(PaintContext{window, dc, std::move(target)});
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fErase = FALSE;
    if (erase && !rectEmpty(update)) {
        paint->fErase =
            SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    for (auto it = paintContexts.begin(); it != paintContexts.end(); ++it) {
        if (it->dc != paint->hdc) {
            continue;
        }
        releaseDeviceContext(it->dc);
        paintContexts.erase(it);
        break;
    }
    bool stillPainting = false;
    for (const PaintContext& c : paintContexts) {
        stillPainting = stillPainting || c.window == window;
    }
    if (WindowRecord* w = findWindow(window)) {
        w->painting = stillPainting;
    }
    return TRUE;
}

namespace {

// The window's own context for one part, made on first use and kept for its life.
HDC ownDeviceContext(HWND window, WindowDrawingTarget::Part part, HDC& dc,
                     std::unique_ptr<DrawingTarget>& target) {
    if (dc == nullptr) {
        target = std::make_unique<WindowDrawingTarget>(windowSystem(), window, part);
        dc = createDeviceContext(target.get());
    }
    return dc;
}

} // namespace

HDC GetDC(HWND window) {
    WindowRecord* w = findWindow(window);
    return w == nullptr ? nullptr
                        : ownDeviceContext(window, WindowDrawingTarget::Part::Client, w->clientDc,
                                           w->clientTarget);
}

HDC GetWindowDC(HWND window) {
    WindowRecord* w = findWindow(window);
    return w == nullptr ? nullptr
                        : ownDeviceContext(window, WindowDrawingTarget::Part::WholeWindow,
                                           w->windowDc, w->windowTarget);
}

int ReleaseDC(HWND, HDC dc) {
    // Window device contexts are the window's own and stay valid for its life.
    return dc != nullptr ? 1 : 0;
}

// A window destroyed while it paints leaves its paint context behind; forget it with the
// window so that no context outlives its target.
void painting::forgetPaintContexts(HWND window) {
    for (auto it = paintContexts.begin(); it != paintContexts.end();) {
        if (it->window == window) {
            releaseDeviceContext(it->dc);
            it = paintContexts.erase(it);
        } else {
            ++it;
        }
    }
}

bool presenting::frameDue(HWND window) {
    return frameDue(windowSystem(), window);
}

// Dropping a move is safe only while the scrolled window still has to paint its
// destination whole (invalid there, or painting it now): its paint then draws every
// pixel the move would have brought. Whenever that is not certain, or the window moved
// or went since, the move is made as asked.
#include "platform/window/painting/DeferredMoves.h"

#include "platform/gdi/ImagePixels.h"
#include "platform/gdi/RectMath.h"
#include "platform/window/table/WindowGeometry.h"

namespace {

bool covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool willBePaintedOver(WindowSystem& windows, const DeferredMove& move) {
    const WindowRecord* w = windows.find(move.window);
    if (w == nullptr || w->destroying) {
        return false;
    }
    POINT o = geometry::clientOriginInImage(windows, move.window);
    if (o.x != move.clientOrigin.x || o.y != move.clientOrigin.y) {
        return false;
    }
    return (w->invalid && covers(w->invalidRect, move.toClient)) ||
           (w->painting && covers(w->paintRect, move.toClient));
}

void make(WindowRecord& top, const DeferredMove& move) {
    if (top.image == nullptr) {
        return;
    }
    cairo_surface_flush(top.image);
    moveImagePixels(top.image, move.fromDevice, move.dx, move.dy);
    RECT to = rectIntersect(rectOffset(move.fromDevice, move.dx, move.dy), imageBounds(top.image));
    if (!rectEmpty(to)) {
        cairo_surface_mark_dirty_rectangle(top.image, to.left, to.top, rectWidth(to),
                                           rectHeight(to));
    }
}

// Drawing hands in the table to look the scrolled window up in; showing hands in none,
// and the move is made.
void settle(WindowSystem* windows, WindowRecord& top) {
    if (!top.deferredMove) {
        return;
    }
    DeferredMove move = *top.deferredMove;
    top.deferredMove.reset();
    if (windows == nullptr || !willBePaintedOver(*windows, move)) {
        make(top, move);
    }
}

} // namespace

namespace deferredMoves {

void defer(WindowSystem& windows, WindowRecord& top, const DeferredMove& move) {
    settle(&windows, top);
    top.deferredMove = move;
}

void settleForDrawing(WindowSystem& windows, HWND window) {
    if (WindowRecord* top = windows.find(geometry::topLevelOf(windows, window))) {
        settle(&windows, *top);
    }
}

void settleForShowing(WindowRecord& top) {
    settle(nullptr, top);
}

void forget(WindowRecord& top) {
    top.deferredMove.reset();
}

} // namespace deferredMoves

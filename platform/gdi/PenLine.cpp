// The Bresenham walk of a pen line, plotted as whole-pixel squares.
#include "platform/gdi/PenLine.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A line far off the image is walked only this far out, which bounds the walk.
constexpr LONG walkLimit = 1 << 16;

POINT pulledIn(POINT p) {
    return {std::clamp<LONG>(p.x, -walkLimit, walkLimit),
            std::clamp<LONG>(p.y, -walkLimit, walkLimit)};
}

} // namespace

PenLine::PenLine(DrawingSession& drawing, const GdiObject& pen)
    : session(drawing), style(pen.penStyle), width(pen.penWidth), colour(pen.colour) {
    if (width > 1) {
        style = PS_SOLID; // patterned pens are one pixel wide, as on the handheld
    }
}

bool PenLine::patternOn() {
    long phase = step++;
    if (style == PS_DOT) {
        return phase % 2 == 0;
    }
    if (style == PS_DASH) {
        return phase % 8 < 6;
    }
    return true;
}

void PenLine::plot(LONG x, LONG y) {
    if (!patternOn()) {
        return;
    }
    LONG half = (width - 1) / 2;
    cairo_rectangle(session.cr(), x - half, y - half, width, width);
    limit = rectUnion(limit, {x - half, y - half, x - half + width, y - half + width});
}

void PenLine::draw(POINT fromPoint, POINT toPoint) {
    if (!session.active() || drawsNothing()) {
        return;
    }
    POINT from = pulledIn(fromPoint);
    POINT to = pulledIn(toPoint);
    LONG dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    LONG sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    LONG error = dx + dy;
    LONG x = from.x, y = from.y;
    limit = {0, 0, 0, 0};
    while (x != to.x || y != to.y) {
        plot(x, y);
        LONG twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    setColour(session.cr(), colour);
    cairo_fill(session.cr());
    session.touched(limit);
}

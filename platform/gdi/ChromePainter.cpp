// Every line is a whole-pixel solid strip, so edges match exactly wherever they are
// drawn and pixel checks in tests mean something, whatever the pens would do.
#include "platform/gdi/ChromePainter.h"

#include "platform/gdi/DrawingSession.h"
#include "platform/gdi/RectMath.h"

#include <algorithm>
#include <vector>

namespace {

void strip(HDC dc, LONG x, LONG y, LONG w, LONG h, COLORREF colour) {
    if (w > 0 && h > 0) {
        paintSolid(dc, RECT{x, y, x + w, y + h}, colour);
    }
}

RECT inset(const RECT& r, LONG by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The triangle's corners for paintArrow.
void arrowCorners(const RECT& rect, ArrowDirection direction, POINT p[3]) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    const int half = std::max(
        1, std::min({4, (vertical ? width : height) / 3, (vertical ? height : width) / 2 - 1}));
    const int cx = rect.left + width / 2, cy = rect.top + height / 2;
    switch (direction) {
    case ArrowDirection::Up:
        p[0] = {cx - half, cy + half / 2};
        p[1] = {cx + half, cy + half / 2};
        p[2] = {cx, cy + half / 2 - half};
        break;
    case ArrowDirection::Down:
        p[0] = {cx - half, cy - half / 2};
        p[1] = {cx + half, cy - half / 2};
        p[2] = {cx, cy - half / 2 + half};
        break;
    case ArrowDirection::Left:
        p[0] = {cx + half / 2, cy - half};
        p[1] = {cx + half / 2, cy + half};
        p[2] = {cx + half / 2 - half, cy};
        break;
    case ArrowDirection::Right:
        p[0] = {cx - half / 2, cy - half};
        p[1] = {cx - half / 2, cy + half};
        p[2] = {cx - half / 2 + half, cy};
        break;
    }
}

// The bounding box Polygon reports for the corners.
RECT cornerBounds(const POINT p[3]) {
    return RECT{std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
                std::max({p[0].x, p[1].x, p[2].x}) + 1, std::max({p[0].y, p[1].y, p[2].y}) + 1};
}

// Corners Polygon would not pull in, whose device pixels fit an int at any scale.
bool nearOrigin(const POINT p[3]) {
    constexpr LONG reach = 1 << 20;
    for (int i = 0; i < 3; ++i) {
        if (p[i].x < -reach || p[i].x > reach || p[i].y < -reach || p[i].y > reach) {
            return false;
        }
    }
    return true;
}

// The cross's device runs at a scale: each device row holds one run of each diagonal.
// The lower half mirrors the upper, so the cross is the same turned upside down
// whichever way the rounding goes.
std::vector<DeviceRun> crossRuns(int scale) {
    const int width = crossWidth * scale, height = crossHeight * scale, thick = 2 * scale;
    const int travel = width - thick;
    auto along = [&](int row) {
        const bool lower = 2 * row >= height;
        const int from = lower ? height - 1 - row : row;
        const int offset = (from * travel + (height - 1) / 2) / (height - 1);
        return lower ? travel - offset : offset;
    };
    std::vector<DeviceRun> runs;
    runs.reserve(static_cast<std::size_t>(height) * 2);
    for (int row = 0; row < height; ++row) {
        const int a = along(row);
        runs.push_back({row, a, a + thick});
        runs.push_back({row, travel - a, width - a});
    }
    return runs;
}

} // namespace

// What FillRect draws with a solid brush of the colour, without making the brush.
void paintSolid(HDC dc, const RECT& rect, COLORREF colour) {
    if (DeviceContext* context = DeviceContext::find(dc)) {
        DrawingSession session(*context);
        session.fillRect(rect, colour);
    }
}

RECT paintEdge(HDC dc, const RECT& rect, const EdgeColours& colours) {
    if (DeviceContext* context = DeviceContext::find(dc)) {
        DrawingSession session(*context);
        RECT inner = paintRing(session, rect, BF_RECT, GetSysColor(colours.outerTopLeft),
                               GetSysColor(colours.outerBottomRight));
        paintRing(session, inner, BF_RECT, GetSysColor(colours.innerTopLeft),
                  GetSysColor(colours.innerBottomRight));
    }
    return inset(rect, 2);
}

void paintBox(HDC dc, const RECT& rect, const EdgeColours& colours) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    paintEdge(dc, rect, colours);
}

// The pixels of the Polygon below, written straight into the image: a cairo context
// and path for each arrow cost more than the rest of a scroll bar's paint.
void paintArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF colour) {
    POINT p[3];
    arrowCorners(rect, direction, p);
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return;
    }
    if (nearOrigin(p)) {
        DrawingSession session(*context);
        if (const std::vector<DeviceRun>* runs = triangleRuns(p, session.deviceScale())) {
            session.fillRuns(*runs, p[0], cornerBounds(p), colour);
            return;
        }
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void paintSmallArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF colour) {
    const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    const bool forward = direction == ArrowDirection::Down || direction == ArrowDirection::Right;
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    constexpr int rows = 4;
    for (int i = 0; i < rows; ++i) {
        const int step = forward ? i : rows - 1 - i;
        const int half = rows - 1 - step;
        if (vertical) {
            strip(dc, cx - half, cy - rows / 2 + i, 2 * half + 1, 1, colour);
        } else {
            strip(dc, cx - rows / 2 + i, cy - half, 1, 2 * half + 1, colour);
        }
    }
}

void paintCross(HDC dc, const RECT& rect, COLORREF colour) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return;
    }
    const RECT r = rectNormal(rect);
    const POINT at{r.left + (r.right - r.left - crossWidth) / 2,
                   r.top + (r.bottom - r.top - crossHeight) / 2};
    DrawingSession session(*context);
    if (session.active()) {
        session.fillRuns(crossRuns(session.deviceScale()), at,
                         RECT{at.x, at.y, at.x + crossWidth, at.y + crossHeight}, colour);
    }
}

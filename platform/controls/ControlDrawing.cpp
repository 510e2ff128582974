// Frames are drawn as one-pixel solid strips so that every control's edges match
// exactly, whatever the drawing layer does with pens.
#include "platform/controls/ControlDrawing.h"

#include <algorithm>

HBRUSH parentBrush(HWND control, HDC dc, UINT colorMessage, int defaultColor) {
    HWND parent = GetParent(control);
    LRESULT brush = parent ? SendMessageW(parent, colorMessage, reinterpret_cast<WPARAM>(dc),
                                          reinterpret_cast<LPARAM>(control))
                           : 0;
    if (brush)
        return reinterpret_cast<HBRUSH>(brush);
    return GetSysColorBrush(defaultColor);
}

HGDIOBJ selectControlFont(HDC dc, HFONT font) {
    return SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
}

void fillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void fillSysColor(HDC dc, const RECT& rect, int sysColor) {
    FillRect(dc, &rect, GetSysColorBrush(sysColor));
}

namespace {

// One ring of a frame: top and left strips in one colour, bottom and right in another.
void ring(HDC dc, const RECT& r, int topLeft, int bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    fillSysColor(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    fillSysColor(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    fillSysColor(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fillSysColor(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT inset(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

RECT drawRaisedFrame(HDC dc, const RECT& rect) {
    ring(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    ring(dc, inset(rect, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
    return inset(rect, 2);
}

RECT drawSunkenFrame(HDC dc, const RECT& rect) {
    ring(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    ring(dc, inset(rect, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    return inset(rect, 2);
}

RECT drawPushedFrame(HDC dc, const RECT& rect) {
    ring(dc, rect, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
    ring(dc, inset(rect, 1), COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    return inset(rect, 2);
}

void drawArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF color) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    // Half the base of the triangle: as large as the short side allows, at most 4.
    int half = std::max(
        1, std::min({4, (vertical ? width : height) / 3, (vertical ? height : width) / 2 - 1}));
    int cx = rect.left + width / 2, cy = rect.top + height / 2;
    POINT p[3];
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
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void drawArrowButton(HDC dc, const RECT& rect, ArrowDirection direction, bool pressed,
                     bool enabled) {
    fillSysColor(dc, rect, COLOR_BTNFACE);
    RECT face = pressed ? drawPushedFrame(dc, rect) : drawRaisedFrame(dc, rect);
    if (pressed) // the glyph sinks with the button
        face = RECT{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
    drawArrow(dc, face, direction, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

int lineHeightOf(HDC dc, HFONT font) {
    HGDIOBJ old = selectControlFont(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    return std::max<int>(1, metrics.tmHeight);
}

void repaintNow(HWND control) {
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
}

RECT clientRect(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    return r;
}

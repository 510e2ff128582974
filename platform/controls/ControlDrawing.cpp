// The controls' side of the classic look: their background and font, and their frames
// and arrow buttons, which the chrome painter (platform/gdi/ChromePainter.h) draws.
#include "platform/controls/ControlDrawing.h"

#include "platform/window/painting/FramePresenting.h"

#include <algorithm>

HBRUSH parentBrush(HWND control, HDC dc, UINT colorMessage, int defaultColor) {
    HWND parent = GetParent(control);
    LRESULT brush = parent ? SendMessageW(parent, colorMessage, reinterpret_cast<WPARAM>(dc),
                                          reinterpret_cast<LPARAM>(control))
                           : 0;
    if (brush) {
        return reinterpret_cast<HBRUSH>(brush);
    }
    return GetSysColorBrush(defaultColor);
}

HGDIOBJ selectControlFont(HDC dc, HFONT font) {
    return SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
}

void fillColor(HDC dc, const RECT& rect, COLORREF color) {
    paintSolid(dc, rect, color);
}

void fillSysColor(HDC dc, const RECT& rect, int sysColor) {
    FillRect(dc, &rect, GetSysColorBrush(sysColor));
}

RECT drawRaisedFrame(HDC dc, const RECT& rect) {
    return paintEdge(dc, rect, chrome::raisedButton);
}

RECT drawSunkenFrame(HDC dc, const RECT& rect) {
    return paintEdge(dc, rect, chrome::sunken);
}

RECT drawPushedFrame(HDC dc, const RECT& rect) {
    return paintEdge(dc, rect, chrome::pushed);
}

void drawArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF color) {
    paintArrow(dc, rect, direction, color);
}

void drawArrowButton(HDC dc, const RECT& rect, ArrowDirection direction, bool pressed,
                     bool enabled) {
    fillSysColor(dc, rect, COLOR_BTNFACE);
    RECT face = pressed ? drawPushedFrame(dc, rect) : drawRaisedFrame(dc, rect);
    if (pressed) { // the glyph sinks with the button
        face = RECT{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
    }
    paintArrow(dc, face, direction, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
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
    paintWhenDue(control);
}

void paintWhenDue(HWND control) {
    // Busy outside the loop, a control paints once a frame; in between it stays invalid
    // and is painted with the next frame, when the loop goes idle, or before the thread
    // blocks, so what changed is on screen before any wait.
    if (presenting::frameDue(control)) {
        UpdateWindow(control);
    }
}

bool focusCuesShown(HWND control) {
    return (SendMessageW(control, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

RECT clientRect(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    return r;
}

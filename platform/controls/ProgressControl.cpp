// Range, position, step and colours of a progress bar, and its painting. The position
// always lies within the range; a change repaints at once, so a run that keeps the
// message loop waiting still shows its progress.
#include "platform/controls/ProgressControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/gdi/DrawingBatch.h"

#include <algorithm>

namespace {

struct ProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
    COLORREF barColor = CLR_DEFAULT;
    COLORREF backColor = CLR_DEFAULT;
};

int clampToRange(const ProgressState& s, long long value) {
    long long lo = std::min(s.low, s.high), hi = std::max(s.low, s.high);
    return static_cast<int>(std::clamp(value, lo, hi));
}

// Moves the bar and repaints when it moved; returns the previous position.
LRESULT setPosition(HWND window, ProgressState& s, long long value) {
    int previous = s.position;
    s.position = clampToRange(s, value);
    if (s.position != previous) {
        repaintNow(window);
    }
    return previous;
}

LRESULT setRange(HWND window, ProgressState& s, int low, int high) {
    LRESULT previous = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
    s.low = low;
    s.high = high;
    s.position = clampToRange(s, s.position);
    repaintNow(window);
    return previous;
}

LRESULT getRange(const ProgressState& s, WPARAM wantLow, LPARAM out) {
    if (auto* range = reinterpret_cast<PBRANGE*>(out)) {
        range->iLow = s.low;
        range->iHigh = s.high;
    }
    return wantLow ? s.low : s.high;
}

// The filled share of a length, in pixels.
int filledLength(const ProgressState& s, int length) {
    long long span = static_cast<long long>(s.high) - s.low;
    if (span == 0 || length <= 0) {
        return 0;
    }
    long long done = static_cast<long long>(s.position) - s.low;
    return static_cast<int>(std::clamp(done * length / span, 0LL, static_cast<long long>(length)));
}

void paintBlocks(HDC dc, const RECT& inner, int filled, bool vertical, COLORREF color) {
    int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    int block = std::max(2, thickness * 2 / 3), gap = 2;
    // Blocks are laid from the start of the bar; one is drawn once the fill reaches
    // into it, so the bar shows progress as soon as there is any.
    for (int at = 0; at < filled; at += block + gap) {
        int end =
            std::min(at + block, vertical ? inner.bottom - inner.top : inner.right - inner.left);
        RECT r = vertical ? RECT{inner.left, inner.bottom - end, inner.right, inner.bottom - at}
                          : RECT{inner.left + at, inner.top, inner.left + end, inner.bottom};
        fillColor(dc, r, color);
    }
}

// The background, then the bar, all in one drawing session.
void paintBar(HDC dc, const ProgressState& s, const RECT& all, bool vertical, bool smooth) {
    DrawingBatch batch(dc);
    if (s.backColor == CLR_DEFAULT) {
        fillSysColor(dc, all, COLOR_BTNFACE);
    } else {
        fillColor(dc, all, s.backColor);
    }
    RECT inner{all.left + 1, all.top + 1, all.right - 1, all.bottom - 1};
    COLORREF bar = s.barColor == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : s.barColor;
    int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    int filled = filledLength(s, length);
    if (smooth) {
        RECT r = vertical ? RECT{inner.left, inner.bottom - filled, inner.right, inner.bottom}
                          : RECT{inner.left, inner.top, inner.left + filled, inner.bottom};
        fillColor(dc, r, bar);
    } else {
        paintBlocks(dc, inner, filled, vertical, bar);
    }
}

void paint(HWND window, const ProgressState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT all = clientRect(window);
    bool vertical = (GetWindowLongW(window, GWL_STYLE) & PBS_VERTICAL) != 0;
    bool smooth = (GetWindowLongW(window, GWL_STYLE) & PBS_SMOOTH) != 0;
    paintBar(dc, s, all, vertical, smooth);
    EndPaint(window, &ps);
}

LRESULT setColor(HWND window, COLORREF& slot, LPARAM color) {
    COLORREF previous = slot;
    slot = static_cast<COLORREF>(color);
    repaintNow(window);
    return previous;
}

LRESULT handle(HWND window, ProgressState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer = sharedMessage<paint>(window, s, {}, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC; // shows, takes no keys, and Tab passes it by
    case PBM_SETRANGE:
        return setRange(window, s, static_cast<short>(LOWORD(lParam)),
                        static_cast<short>(HIWORD(lParam)));
    case PBM_SETRANGE32:
        return setRange(window, s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        return getRange(s, wParam, lParam);
    case PBM_SETPOS:
        return setPosition(window, s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return setPosition(window, s,
                           static_cast<long long>(s.position) + static_cast<int>(wParam));
    case PBM_GETPOS:
        return s.position;
    case PBM_SETSTEP: {
        int previous = s.step;
        s.step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the other end.
        long long next = static_cast<long long>(s.position) + s.step;
        if (next > std::max(s.low, s.high) || next < std::min(s.low, s.high)) {
            next = s.step >= 0 ? std::min(s.low, s.high) : std::max(s.low, s.high);
        }
        return setPosition(window, s, next);
    }
    case PBM_SETBARCOLOR:
        return setColor(window, s.barColor, lParam);
    case CCM_SETBKCOLOR:
        return setColor(window, s.backColor, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerProgressClass() {
    registerControlClass(PROGRESS_CLASSW, controlProcedure<ProgressState, handle>);
}

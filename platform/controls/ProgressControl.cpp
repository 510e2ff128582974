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

// Where the bar lies in its window, as its style and size have it.
struct BarShape {
    RECT all;
    RECT inner;
    bool vertical;
    bool smooth;
    int length;    // along the bar
    int thickness; // across it
};

BarShape shapeOf(HWND window) {
    BarShape shape;
    shape.all = clientRect(window);
    shape.inner = {shape.all.left + 1, shape.all.top + 1, shape.all.right - 1,
                   shape.all.bottom - 1};
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    shape.vertical = (style & PBS_VERTICAL) != 0;
    shape.smooth = (style & PBS_SMOOTH) != 0;
    const int width = shape.inner.right - shape.inner.left;
    const int height = shape.inner.bottom - shape.inner.top;
    shape.length = shape.vertical ? height : width;
    shape.thickness = shape.vertical ? width : height;
    return shape;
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

int blockLength(const BarShape& shape) {
    return std::max(2, shape.thickness * 2 / 3);
}

constexpr int blockGap = 2;

// What of the picture the position decides: the filled length of a smooth bar, the
// number of blocks drawn of a bar of blocks (a block is drawn once the fill reaches
// into it).
int drawnExtent(const ProgressState& s, const BarShape& shape) {
    const int filled = filledLength(s, shape.length);
    if (shape.smooth) {
        return filled;
    }
    const int pitch = blockLength(shape) + blockGap;
    return (filled + pitch - 1) / pitch;
}

// Moves the bar and returns the previous position. The bar is repainted only when its
// picture changes: on a long bar of blocks, most single steps fill no new block.
LRESULT setPosition(HWND window, ProgressState& s, long long value) {
    int previous = s.position;
    s.position = clampToRange(s, value);
    if (s.position != previous) {
        const BarShape shape = shapeOf(window);
        const int extent = drawnExtent(s, shape);
        ProgressState before = s;
        before.position = previous;
        if (extent != drawnExtent(before, shape)) {
            repaintNow(window);
        }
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

void paintBlocks(HDC dc, const BarShape& shape, int filled, COLORREF color) {
    const RECT& inner = shape.inner;
    const int block = blockLength(shape);
    // Blocks are laid from the start of the bar; one is drawn once the fill reaches
    // into it, so the bar shows progress as soon as there is any.
    for (int at = 0; at < filled; at += block + blockGap) {
        int end = std::min(at + block, shape.length);
        RECT r = shape.vertical
                     ? RECT{inner.left, inner.bottom - end, inner.right, inner.bottom - at}
                     : RECT{inner.left + at, inner.top, inner.left + end, inner.bottom};
        fillColor(dc, r, color);
    }
}

// The background, then the bar, all in one drawing session.
void paintBar(HDC dc, const ProgressState& s, const BarShape& shape) {
    DrawingBatch batch(dc);
    if (s.backColor == CLR_DEFAULT) {
        fillSysColor(dc, shape.all, COLOR_BTNFACE);
    } else {
        fillColor(dc, shape.all, s.backColor);
    }
    const RECT& inner = shape.inner;
    COLORREF bar = s.barColor == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : s.barColor;
    int filled = filledLength(s, shape.length);
    if (shape.smooth) {
        RECT r = shape.vertical ? RECT{inner.left, inner.bottom - filled, inner.right, inner.bottom}
                                : RECT{inner.left, inner.top, inner.left + filled, inner.bottom};
        fillColor(dc, r, bar);
    } else {
        paintBlocks(dc, shape, filled, bar);
    }
}

void paint(HWND window, const ProgressState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    paintBar(dc, s, shapeOf(window));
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

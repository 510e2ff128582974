// The standard scroll bars a window gets from WS_VSCROLL and WS_HSCROLL: their layout
// (arrows, track, thumb), which part a point falls on, and the dragging of a bar with
// the pointer, which sends WM_VSCROLL / WM_HSCROLL with lParam 0 to the window. The
// scroll-bar calls of the public API live in StandardScrollBars.cpp as well.
#pragma once

#include "platform/window/WindowRecord.h"

namespace scrollbars {

enum Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Positions along the bar, counted from its start, in pixels.
struct Layout {
    RECT bar; // in window coordinates; empty when the window has no such bar
    bool vertical;
    int length;      // along the bar
    int arrow;       // length of each arrow button
    int thumbStart;  // 0 when there is no thumb
    int thumbLength; // 0 when the bar cannot scroll
};

Layout layout(const WindowRecord& w, int bar);
Part partAt(const Layout& l, POINT windowPoint);
ScrollBarState& state(WindowRecord& w, int bar);

void beginTracking(HWND window, int bar, POINT screen);
void track(POINT screen);
void endTracking();

} // namespace scrollbars

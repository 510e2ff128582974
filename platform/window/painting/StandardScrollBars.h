// The standard scroll bars a window gets from WS_VSCROLL and WS_HSCROLL: their layout
// (arrows, track, thumb), which part a point falls on, and the dragging of a bar with
// the pointer, which sends WM_VSCROLL / WM_HSCROLL with lParam 0 to the window. The
// scroll-bar calls of the public API live in StandardScrollBars.cpp as well.
#pragma once

#include "platform/window/state/ScrollBarModel.h"
#include "platform/window/state/WindowRecord.h"

class WindowSystem;

namespace scrollbars {

// The bar's model laid out, and where the bar lies in the window.
struct Layout : ScrollBarLayout {
    RECT bar{}; // in window coordinates; empty when the window has no such bar
    bool vertical = false;
};

Layout layout(const WindowRecord& w, int bar);
ScrollBarPart partAt(const Layout& l, POINT windowPoint);
ScrollBarModel& state(WindowRecord& w, int bar);

void beginTracking(WindowSystem& windows, HWND window, int bar, POINT screen);
void track(WindowSystem& windows, POINT screen);
void endTracking(WindowSystem& windows);
// Whether the pointer holds this bar's thumb (SIF_TRACKPOS then reports where it is).
bool thumbHeld(WindowSystem& windows, HWND window, int bar);

} // namespace scrollbars

// How the one backing image of a top-level window stays right. Windows paint in
// painter's order (a parent before its children, lower siblings before higher ones);
// whatever is painted over a window later in that order makes that window invalid too,
// so it paints itself again on top. This file also keeps the images; FramePresenting.h
// decides when they reach the display. The paint calls of the public API (InvalidateRect,
// BeginPaint, GetDC, UpdateWindow) are in PaintCalls.cpp.
#pragma once

#include "platform/window/state/WindowRecord.h"

#include <vector>

class WindowSystem;

namespace painting {

// The windows of one top-level tree in painter's order.
std::vector<HWND> paintOrder(WindowSystem& windows, HWND top);
// Marks what of imageRect each window from w on (w itself too when includeSelf) shows.
void invalidateFrom(WindowSystem& windows, HWND w, const RECT& imageRect, bool includeSelf);
// The whole window, frame included, and whatever it covers.
void invalidateWhole(WindowSystem& windows, HWND w);
// The area a window covered before it moved or was hidden, in image coordinates.
void invalidateUncovered(WindowSystem& windows, HWND w, const RECT& oldImageRect);
// The first shown window of any top-level that needs painting, in painter's order.
// Windows with only their frame to redraw get it redrawn here, at once.
HWND nextToPaint(WindowSystem& windows, HWND onlyWindow);
void paintFrame(WindowSystem& windows, HWND w);
// Paints the window, its children and whatever lies over it that needs it, and
// presents when a frame is due. For a top-level window that is its whole tree.
void paintNow(WindowSystem& windows, HWND window);
// Creates or resizes the backing image to the top-level window's size.
void syncImage(WindowSystem& windows, HWND top);
void releaseImage(WindowRecord& top);
// Releases the paint contexts a window being destroyed still holds.
void forgetPaintContexts(HWND window);
// True when a shown window needs painting.
bool anythingToPaint(WindowSystem& windows);

} // namespace painting

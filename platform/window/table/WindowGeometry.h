// Where a window's parts lie: the frame the desktop draws around a top-level window,
// the border, edges and scroll bars drawn by this window manager, the client area, and
// the mapping of all of them into the top-level window's backing image and onto the
// screen. Pure computation from the records, looked up in the table each call is handed;
// nothing here sends a message.
#pragma once

#include "platform/window/state/WindowRecord.h"

class WindowSystem;

namespace geometry {

constexpr int scrollBarSize = 13;
constexpr int captionHeight = 24;
constexpr int toolCaptionHeight = 22;
constexpr int thickFrame = 3;

bool isTopLevel(const WindowRecord& w);
// Frame drawn by the desktop (top-level windows only): outside the backing image.
RECT desktopFrame(const WindowRecord& w);
// Border and edges drawn here (child windows only).
RECT borderInsets(const WindowRecord& w);
// Everything between the outer rectangle and the client area.
RECT clientInsets(const WindowRecord& w);
SIZE outerSize(const WindowRecord& w);
SIZE clientSize(const WindowRecord& w);
// The client area relative to the window's outer top-left corner.
RECT clientInWindow(const WindowRecord& w);
// A standard scroll bar relative to the outer top-left corner (empty without one).
RECT scrollBarInWindow(const WindowRecord& w, int bar);
// The backing image's size for a top-level window.
SIZE imageSize(const WindowRecord& top);

HWND topLevelOf(WindowSystem& windows, HWND window);
POINT windowOriginInImage(WindowSystem& windows, HWND window);
POINT clientOriginInImage(WindowSystem& windows, HWND window);
// What of the window (client area, or the whole window) can be seen, in image
// coordinates: empty when the window or an ancestor is hidden.
RECT visibleInImage(WindowSystem& windows, HWND window, bool wholeWindow);
bool isShown(WindowSystem& windows, HWND window);
POINT clientOriginOnScreen(WindowSystem& windows, HWND window);
POINT windowOriginOnScreen(WindowSystem& windows, HWND window);

} // namespace geometry

namespace geometry {
// The deepest shown window under a screen point, starting at root (which must contain
// it), children in z-order; null when the point is outside root.
HWND deepestAt(WindowSystem& windows, HWND root, POINT screenPoint);
} // namespace geometry

// The frame a client draws round its window where the compositor offers no decorations
// of its own: the classic caption bar with the title in the bold caption font, a close
// button at its right, and a raised border, painted through our GDI with the chrome
// painter into the window image at the image's own resolution. It knows nothing of
// Wayland: the backend hands it an image and asks it what lies under the pointer.
#pragma once

#include <cairo.h>

#include <string>

struct FrameInsets {
    int left, top, right, bottom;
}; // handheld pixels

// Border: the edge ring round the window, and any point outside the window: places
// where a press does nothing (the window's size is fixed).
enum class FrameSpot { Client, Caption, Close, Border };

class ClientFrame {
  public:
    static FrameInsets insets();
    // The whole window image (ARGB32, (clientWidth + left + right) * scale wide, etc.):
    // the frame painted around the client rectangle, which is left untouched. A null or
    // non-image surface is left alone; a smaller image gets what fits of the frame, and
    // a scale below 1 counts as 1.
    void paint(cairo_surface_t* windowImage, const std::u16string& title, int clientWidth,
               int clientHeight, int scale, bool active, bool closePushed) const;
    // x, y in handheld pixels from the window image's top-left corner.
    static FrameSpot hitTest(int x, int y, int clientWidth, int clientHeight);
};

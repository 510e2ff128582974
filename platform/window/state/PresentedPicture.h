// The window manager's copy of what one top-level window's display shows: the last
// presented pixels, with every present's scroll copies repeated on it. At present time
// each damaged rectangle is cut down to the pixels of the backing image that really
// differ from this copy, so a control that repaints itself whole after a scroll sends
// only what is new. Image coordinates throughout.
#pragma once

#include "platform/window/FrameDamage.h"

#include <cairo.h>

class PresentedPicture {
  public:
    PresentedPicture() = default;
    PresentedPicture(const PresentedPicture&) = delete;
    PresentedPicture& operator=(const PresentedPicture&) = delete;
    ~PresentedPicture() { forget(); }

    // Repeats the frame's copies on the kept picture, trims its rectangles to what
    // differs from image, and takes those pixels in. Without a kept picture of image's
    // size (the first present, a new image) the frame stays as it is and the whole image
    // is kept from then on.
    PresentedFrame trim(cairo_surface_t* image, PresentedFrame frame);
    // The display's picture is no longer known (a new display, a new image).
    void forget();

  private:
    cairo_surface_t* picture = nullptr;
};

// The rectangles of rect (each at most rect) that hold every pixel where a and b, two
// ARGB32 images of one size, differ; the padding byte is ignored. Rows that differ are
// gathered in bands, each band cut to its leftmost and rightmost differing column.
std::vector<RECT> differingBands(cairo_surface_t* a, cairo_surface_t* b, const RECT& rect);

// The headless display's picture of a window: presents applied to a copy of the image
// the way a screen applies them (the frame's scroll copies, then its rectangles from
// the backing image), and the pixel comparison that tests make with it.
#pragma once

#include "platform/window/FrameDamage.h"

#include <cairo.h>

bool sameSize(cairo_surface_t* a, cairo_surface_t* b);
// Both ARGB32 images of one size with equal pixels (the padding bit is ignored).
bool samePixels(cairo_surface_t* a, cairo_surface_t* b);
void showFrame(cairo_surface_t* picture, cairo_surface_t* image, const PresentedFrame& frame);

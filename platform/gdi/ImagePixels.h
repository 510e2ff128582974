// Whole-pixel moves between and inside ARGB32 image surfaces: the copy a scroll makes
// inside one image, and rectangles taken from one image into another of the same size.
// No blending, no scaling; everything is clipped to the images first.
#pragma once

#include "platform/core/WinTypes.h"

#include <cairo.h>

// The pixels of source moved by (dx, dy) inside the image.
void moveImagePixels(cairo_surface_t* image, const RECT& source, int dx, int dy);
// The pixels of rect copied from one image to another of the same size.
void copyImagePixels(cairo_surface_t* to, cairo_surface_t* from, const RECT& rect);
RECT imageBounds(cairo_surface_t* image);

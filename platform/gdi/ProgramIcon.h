// Paints the program's own icon: a small handheld whose dark screen shows echo rings
// spreading from a source, in the handheld's grey, navy and signal green. Drawn at each
// size by hand, so that the small one stays crisp rather than being shrunk, and at any
// size on request, for the icon files of an installed program. The window's icon is the
// two sizes drawn when the program was built.
#pragma once

#include "platform/gdi/IconImage.h"

#include <memory>

class ProgramIcon {
  public:
    // The one shared image, painted on first use.
    static std::shared_ptr<const IconImage> image();

    // The largest size surface() draws.
    static constexpr int maxSize = 1024;
    // The icon drawn afresh at size x size pixels as a premultiplied ARGB32 surface that
    // the caller destroys; null for a size that is not positive or beyond maxSize.
    // Below 32 pixels it is the simpler small artwork.
    static cairo_surface_t* surface(int size);

    // The icon drawn afresh at size x size pixels, as 0xAARRGGBB words with straight
    // alpha (all transparent for a size surface() refuses).
    static std::vector<std::uint32_t> pixels(int size);

  private:
    // pixels() at both sizes, written when the program is built.
    static const std::uint32_t smallPixels[IconImage::smallSize * IconImage::smallSize];
    static const std::uint32_t largePixels[IconImage::largeSize * IconImage::largeSize];

    static void drawBody(cairo_t* cr, bool small);
    static void drawEcho(cairo_t* cr, bool small);
};

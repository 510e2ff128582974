// The pixels of one icon: a 16x16 and a 32x32 image as 0xAARRGGBB words with straight
// alpha. It scales on request and turns itself into a cairo surface for drawing; where
// the pixels come from is the caller's business (ProgramIcon paints the program's own).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

class IconImage {
  public:
    static constexpr int smallSize = 16;
    static constexpr int largeSize = 32;

    IconImage(std::vector<std::uint32_t> small, std::vector<std::uint32_t> large);

    // size x size pixels, scaled from the nearer of the two images when needed. False
    // for a size that is not positive or is beyond any sensible icon.
    bool pixels(int size, std::vector<std::uint32_t>& argb) const;
    // A premultiplied surface of the image that suits size best; the caller destroys it.
    cairo_surface_t* surface(int size) const;

  private:
    const std::vector<std::uint32_t>& nearest(int size, int& sourceSize) const;

    std::vector<std::uint32_t> smallPixels;
    std::vector<std::uint32_t> largePixels;
};

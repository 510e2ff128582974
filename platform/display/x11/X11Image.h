// Copies part of a top-level window's backing image (cairo ARGB32 pixels) onto its X
// window. On the common 24-bit TrueColor visual the pixels go out as they are; other
// TrueColor layouts are converted pixel by pixel. Colour-mapped visuals are refused.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

struct PixelRect {
    int x;
    int y;
    int width;
    int height;
};

class X11Image {
  public:
    X11Image(Display* display, int screen);
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    // False when the screen's visual cannot show the image (not TrueColor).
    bool usable() const { return usable_; }
    // Puts area (clipped to the image) of the image at the same place in the window.
    void put(Window window, const unsigned char* pixels, int width, int height, int stride,
             PixelRect area);

  private:
    void putDirect(Window window, const unsigned char* pixels, int width, int height, int stride,
                   PixelRect area);
    void putConverted(Window window, const unsigned char* pixels, int stride, PixelRect area);
    unsigned long pixelFor(std::uint32_t argb) const;

    Display* display_;
    Visual* visual_;
    int depth_;
    GC gc_;
    bool usable_ = false;
    bool direct_ = false;
    std::vector<char> converted_;
};

// Copies part of a top-level window's backing image (cairo ARGB32 pixels) onto its X
// window, and moves pixels the window already shows. On the common 24-bit TrueColor
// visual the pixels go out as they are, those of large frames through memory shared with
// the server where it offers MIT-SHM; other TrueColor layouts are converted pixel by
// pixel. Colour-mapped visuals are refused.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <span>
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
    // Puts the areas (each clipped to the image) of one frame of the image at the same
    // place in the window. One frame costs at most one round trip, whatever its areas.
    void put(Window window, const unsigned char* pixels, int width, int height, int stride,
             std::span<const PixelRect> areas);
    // Moves what the window shows in area by (dx, dy); where the source was hidden, the
    // server asks for it again with GraphicsExpose.
    void copy(Window window, PixelRect area, int dx, int dy);
    // Whether large puts go through shared memory (for tests).
    bool shared() const { return shared_.image != nullptr; }

  private:
    struct SharedImage {
        XShmSegmentInfo segment{};
        XImage* image = nullptr;
    };
    void openShared(int width, int height);
    void closeShared();
    void putShared(Window window, const unsigned char* pixels, int stride, PixelRect area);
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
    bool shmOffered_ = false;
    SharedImage shared_;
    // The server may still be reading the shared image: wait before writing it again.
    bool sharedInFlight_ = false;
    std::vector<char> converted_;
};

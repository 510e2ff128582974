// What of one top-level window's backing image has changed since it was last presented:
// a short list of rectangles (merged pairwise when it grows past a few, so bookkeeping
// stays cheap) and the pixel moves of a scroll, which a display may repeat on its own
// copy of the picture instead of receiving the moved pixels again. Image coordinates.
#pragma once

#include "platform/core/WinTypes.h"

#include <vector>

// The pixels of source moved by (dx, dy); both places lie inside the image.
struct ScrollCopy {
    RECT source;
    int dx;
    int dy;
};

// One present: the copies first, in order, then the rectangles from the image.
struct PresentedFrame {
    std::vector<ScrollCopy> copies;
    std::vector<RECT> rects;
};

class FrameDamage {
  public:
    static constexpr std::size_t maximumRects = 8;
    static constexpr std::size_t maximumCopies = 4;

    bool empty() const { return rects_.empty() && copies_.empty(); }
    void add(const RECT& rect);
    // The pixels of source (inside clip) moved by (dx, dy) in the image. What was changed
    // and not yet presented moves with them and stays changed where it was.
    void scroll(const RECT& source, const RECT& clip, int dx, int dy);
    // Everything, and nothing is left.
    PresentedFrame take();
    const std::vector<RECT>& rects() const { return rects_; }

  private:
    void mergeClosestPair();

    std::vector<RECT> rects_;
    std::vector<ScrollCopy> copies_;
};

// A drawing session's hold on a target's pixels: the image, origin, visible part and
// scale the target gave when the session opened, the clip region made from them and the
// context's own clips, and the cairo context, made on first use. One drawing call opens
// one for itself; a batch opens one that all its calls share (DrawingBatch.h).
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <cairo.h>

#include <optional>
#include <vector>

class SessionPixels {
  public:
    explicit SessionPixels(DeviceContext& dc);
    // Reports what a batch drew, once the cairo context has written it.
    ~SessionPixels();
    SessionPixels(const SessionPixels&) = delete;
    SessionPixels& operator=(const SessionPixels&) = delete;

    // Makes the clip again when the context's own clips changed since it was made.
    void followClips(DeviceContext& dc);
    bool active() const { return surface != nullptr && !cairo_region_is_empty(region); }
    cairo_t* cr();
    // Makes the next cr() a fresh context, as a new session's would be.
    void dropContext();
    // Changes whenever the context is dropped, so a call can tell its own from a new one.
    unsigned contextGeneration() const { return generation; }
    // Keeps a call's drawn area for the end of the batch.
    void noteDrawn(const RECT& imageRect);

    cairo_surface_t* surface = nullptr;
    cairo_region_t* region = nullptr;
    RECT extents{0, 0, 0, 0}; // of the region, in image coordinates
    POINT origin{0, 0};
    int scale = 1;
    DrawingTarget* target;

  private:
    struct Clips {
        std::optional<RECT> paint;
        std::optional<RECT> clip;
        std::vector<RECT> excluded;
    };
    static Clips clipsOf(DeviceContext& dc);
    bool clipsMatch(DeviceContext& dc) const;
    void buildRegion();

    RECT visible{0, 0, 0, 0}; // the target's clip, in image coordinates
    Clips madeWith;
    // What the batch's calls drew (image coordinates), reported when it ends. A
    // rectangle inside one already listed tells the target nothing new and is left out.
    std::vector<RECT> drawnByCalls;
    cairo_t* context = nullptr;
    unsigned generation = 0;
};

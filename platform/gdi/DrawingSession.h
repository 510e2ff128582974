// One drawing call's hold on the pixels: it takes the session of the batch open on the
// context, or opens one of its own (SessionPixels.h), and reports the area the call
// touched to the target when it ends, or to the batch, which reports at its own end.
// Solid rectangles are filled straight into the image; anything else gets a cairo
// context clipped to the region, whose state the call leaves as it found it. Shapes are
// drawn without antialiasing; text brings its own options. Nothing here knows what is
// being drawn.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RectMath.h"
#include "platform/gdi/SessionPixels.h"
#include "platform/gdi/TriangleRuns.h"

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

class DrawingSession {
  public:
    explicit DrawingSession(DeviceContext& dc);
    ~DrawingSession();
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    // False when there is no image or nothing of it may be drawn: every call then only
    // pretends to draw.
    bool active() const { return pixels->active(); }
    // User space is the context's coordinates, clipped, over the image's device pixels.
    // Made on first use; null when the session is not active.
    cairo_t* cr() const;
    // Device pixels per context coordinate (1 to maxDeviceScale).
    int deviceScale() const { return pixels->scale; }
    // Notes that the call drew inside this rectangle (context coordinates).
    void touched(const RECT& rect);
    // Whether a pixel of the context may be drawn.
    bool drawable(int x, int y) const;
    // The top-left surface pixel behind a context pixel (after cairo_surface_flush).
    std::uint32_t* pixel(int x, int y) const;
    void fillRect(const RECT& rect, COLORREF colour);
    // Fills device runs relative to the device pixel at a context point's top-left;
    // bounds (context coordinates) holds them all and is what the call reports drawn.
    void fillRuns(const std::vector<DeviceRun>& runs, POINT at, const RECT& bounds,
                  COLORREF colour);

    // Inverts every other pixel of a rectangle's outline, those whose context coordinates
    // add up to an even number, as a difference with white does, straight into the image.
    void invertDottedOutline(const RECT& rect);

  private:
    void fillDevice(const RECT& imageRect, std::uint32_t argb);

    std::optional<SessionPixels> own;     // a call outside a batch
    std::shared_ptr<SessionPixels> batch; // or the batch's, shared
    SessionPixels* pixels;
    mutable bool savedContext = false; // the batch's context, saved for this call
    mutable unsigned savedGeneration = 0;
    RECT drawn{0, 0, 0, 0}; // image coordinates
};

// The largest device scale a target may ask for; a larger one is taken as this.
constexpr int maxDeviceScale = 8;

// One ring of a 3D edge on the given sides (BF_ flags) of r: top and left in one colour,
// bottom and right, which own the two far corners, in the other. Returns what lies
// inside it; an empty r is left alone. DrawEdge and the chrome painter draw with it.
RECT paintRing(DrawingSession& session, RECT r, UINT sides, COLORREF topLeft, COLORREF bottomRight);
// Coordinates beyond this are pulled in to it, so that no sum can overflow.
constexpr std::int64_t coordinateLimit = 1 << 22; // well inside cairo's fixed point
LONG clampCoordinate(std::int64_t v);
// r moved by an offset, each side clamped to the coordinate limit.
RECT movedClamped(const RECT& r, POINT by);
// A rectangle with left <= right and top <= bottom, inside the coordinate limit.
RECT rectNormal(const RECT& r);
void setColour(cairo_t* cr, COLORREF colour);

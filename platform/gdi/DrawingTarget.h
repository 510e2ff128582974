// The narrow door through which a device context reaches pixels: the window manager
// implements a DrawingTarget per window, and GDI asks it for the image, origin and clip
// at every drawing call. Also the PNG writer and the test recorder of drawn text.
// This is the only GDI header that mentions cairo; code above the platform never sees it.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cairo.h>

#include <functional>
#include <string>

class DrawingTarget {
  public:
    virtual ~DrawingTarget() = default;
    // The top-level window's backing image, or null (then nothing is drawn).
    virtual cairo_surface_t* targetSurface() = 0;
    // Where the device context's (0,0) lies in that image.
    virtual POINT targetOrigin() = 0;
    // The visible part, in image coordinates.
    virtual RECT targetClip() = 0;
    // Something was drawn there (image coordinates, already clipped).
    virtual void targetDrawn(const RECT& imageRect) = 0;
    // Device pixels per image coordinate, along each axis: the image is this many times
    // wider and taller than the coordinates above say. Text and icons are drawn at the
    // image's own resolution; lines and fills cover whole blocks of device pixels.
    virtual int targetScale() { return 1; }
};

// A device context that draws through the target. The target must outlive the context.
HDC createDeviceContext(DrawingTarget* target);
// An extra clip in the context's coordinates (the paint region); null removes it.
void setDeviceContextClip(HDC dc, const RECT* clipInDcCoordinates);
// Forgets the context: later calls with the handle do nothing. Objects selected into it
// stay alive; they belong to whoever created them.
void releaseDeviceContext(HDC dc);
// The target of a context, or null for an unknown one.
DrawingTarget* deviceContextTarget(HDC dc);

// Writes the surface as a PNG file; false when there is no surface or the write fails.
bool saveSurfacePng(cairo_surface_t* surface, const char* path);

// A record of one text drawn, for tests that check what a control shows without
// looking at pixels. The position is in the context's coordinates: the reference point
// given to TextOutW or ExtTextOutW, or the top-left corner of each DrawTextW line.
struct DrawnText {
    HDC dc;
    DrawingTarget* target;
    POINT position;
    std::u16string text;
    COLORREF colour;
};

// Installs the hook that receives every text drawn (TextOutW, ExtTextOutW, DrawTextW
// lines); an empty function removes it. Text is reported even when clipped away.
void setDrawnTextHook(std::function<void(const DrawnText&)> hook);

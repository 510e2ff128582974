// A drawing target over a plain cairo image, for the GDI tests: the test sets its origin
// and clip and reads back pixels and the areas reported as drawn. At a device scale
// above 1 the image has that many pixels per coordinate, and pixels are read in them.
#pragma once

#include "platform/gdi/DrawingTarget.h"

#include <vector>

class GdiTestTarget : public DrawingTarget {
  public:
    GdiTestTarget(int width, int height, int deviceScale = 1)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * deviceScale,
                                             height * deviceScale)),
          clip{0, 0, width, height}, scale(deviceScale) {
        fill(RGB(255, 255, 255));
    }
    ~GdiTestTarget() override { cairo_surface_destroy(surface); }

    cairo_surface_t* targetSurface() override { return hidden ? nullptr : surface; }
    POINT targetOrigin() override { return origin; }
    RECT targetClip() override { return clip; }
    void targetDrawn(const RECT& imageRect) override { drawn.push_back(imageRect); }
    int targetScale() override { return scale; }

    void fill(COLORREF colour) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                             GetBValue(colour) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    // The colour of an image pixel (device pixels of the image, not the context's).
    COLORREF at(int x, int y) {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t p = reinterpret_cast<std::uint32_t*>(data + y * stride)[x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    // The bounding box of pixels that are not the given background colour.
    RECT inkBox(COLORREF background) {
        RECT box{1 << 20, 1 << 20, -1, -1};
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (at(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        return box.right < 0 ? RECT{0, 0, 0, 0} : box;
    }

    cairo_surface_t* surface;
    POINT origin{0, 0};
    RECT clip;
    int scale;
    bool hidden = false;
    std::vector<RECT> drawn;
};

// A context over a test target, released at the end of the test.
class ScopedDc {
  public:
    explicit ScopedDc(DrawingTarget* target) : dc(createDeviceContext(target)) {}
    ~ScopedDc() { releaseDeviceContext(dc); }
    operator HDC() const { return dc; }
    HDC dc;
};

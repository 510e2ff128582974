// A window image for the frame tests: the size the frame asks for at a scale, filled
// with a marker colour that no part of the frame uses, so that what the frame painted
// and what it left alone can be told apart pixel by pixel.
#pragma once

#include "platform/core/CoreServices.h"
#include "platform/display/wayland/frame/ClientFrame.h"

#include <cairo.h>

#include <cstdint>
#include <string>

constexpr COLORREF marker = RGB(1, 2, 3);

class FrameImage {
  public:
    FrameImage(int clientWidth, int clientHeight, int scale)
        : clientWidth(clientWidth), clientHeight(clientHeight), scale(scale) {
        const FrameInsets in = ClientFrame::insets();
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                             (clientWidth + in.left + in.right) * scale,
                                             (clientHeight + in.top + in.bottom) * scale);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, GetRValue(marker) / 255.0, GetGValue(marker) / 255.0,
                             GetBValue(marker) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~FrameImage() { cairo_surface_destroy(surface); }
    FrameImage(const FrameImage&) = delete;
    FrameImage& operator=(const FrameImage&) = delete;

    void paint(const std::u16string& title, bool active, bool closePushed) {
        ClientFrame().paint(surface, title, clientWidth, clientHeight, scale, active, closePushed);
        cairo_surface_flush(surface);
    }

    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }

    // A device pixel's colour.
    COLORREF at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    // The bounding box, in device pixels, of the pixels inside a box of handheld pixels
    // whose colour is not the given one.
    RECT inkBox(const RECT& handheld, COLORREF background) const {
        RECT box{1 << 20, 1 << 20, -1, -1};
        for (int y = handheld.top * scale; y < handheld.bottom * scale; ++y) {
            for (int x = handheld.left * scale; x < handheld.right * scale; ++x) {
                if (at(x, y) != background) {
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
                }
            }
        }
        return box.right < 0 ? RECT{0, 0, 0, 0} : box;
    }

    // How many device pixels inside a box of handheld pixels have exactly this colour.
    int count(const RECT& handheld, COLORREF colour) const {
        int n = 0;
        for (int y = handheld.top * scale; y < handheld.bottom * scale; ++y) {
            for (int x = handheld.left * scale; x < handheld.right * scale; ++x) {
                n += at(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }

    cairo_surface_t* surface;
    int clientWidth;
    int clientHeight;
    int scale;
};

// Reads a window's pixels with XGetImage and writes them through cairo's PNG writer.
#include "tests/e2e/WindowShot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>

// Opens a connection of its own, copies the window pixel by pixel into a cairo surface, and
// returns true only if the PNG was written; once connected, success and failure both leave through
// the one XCloseDisplay.
bool saveWindowShot(const std::string& display, unsigned long window, const std::string& path) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    XWindowAttributes attributes{};
    bool saved = false;
    if (XGetWindowAttributes(connection, window, &attributes) != 0) {
        XImage* image = XGetImage(connection, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (image != nullptr) {
            cairo_surface_t* surface =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
            unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < attributes.height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
                for (int x = 0; x < attributes.width; ++x) {
                    // XGetPixel takes care of the image's byte order and pixel size; the mask
                    // clears the byte that RGB24 leaves unused.
                    row[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
                }
            }
            // cairo has to be told of pixels written directly, before it reads the surface again.
            cairo_surface_mark_dirty(surface);
            saved = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
            cairo_surface_destroy(surface);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return saved;
}

// Saving an image surface as a PNG file, for tests and the headless display.
#include "platform/gdi/DrawingTarget.h"

bool saveSurfacePng(cairo_surface_t* surface, const char* path) {
    if (surface == nullptr || path == nullptr ||
        cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

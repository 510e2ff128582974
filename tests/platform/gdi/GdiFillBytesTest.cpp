// Solid fills are written into the image without cairo; these check that the bytes are
// the ones cairo itself paints for the same colour, and that fills and cairo drawing
// on the same image land in the order they were made.
#include "GdiTestTarget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t rawPixel(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
}

std::uint32_t paintedByCairo(COLORREF colour) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::uint32_t pixel = rawPixel(surface, 0, 0);
    cairo_surface_destroy(surface);
    return pixel;
}

TEST(GdiFillBytes, AFillWritesTheBytesCairoPaints) {
    for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 2, 3), RGB(200, 100, 50),
                            RGB(0, 120, 215), RGB(255, 0, 0), RGB(0, 0, 255)}) {
        GdiTestTarget target(4, 4);
        ScopedDc dc(&target);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT r{1, 1, 3, 3};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EXPECT_EQ(rawPixel(target.surface, 1, 1), paintedByCairo(colour)) << std::hex << colour;
        EXPECT_EQ(rawPixel(target.surface, 2, 2), paintedByCairo(colour));
        EXPECT_EQ(rawPixel(target.surface, 0, 0), paintedByCairo(RGB(255, 255, 255)));
        EXPECT_EQ(rawPixel(target.surface, 3, 3), paintedByCairo(RGB(255, 255, 255)));
    }
}

TEST(GdiFillBytes, FillsAndCairoDrawingKeepTheirOrder) {
    GdiTestTarget target(10, 10);
    ScopedDc dc(&target);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 10, 10}, middle{3, 3, 7, 7};
    FillRect(dc, &all, red);
    InvertRect(dc, &middle);     // drawn through cairo over the fill
    FillRect(dc, &middle, blue); // and filled over again
    InvertRect(dc, &all);
    EXPECT_EQ(target.at(0, 0), RGB(0, 255, 255));
    EXPECT_EQ(target.at(4, 4), RGB(255, 255, 0));
    DeleteObject(red);
    DeleteObject(blue);
}

} // namespace

// The artwork of the program's icon, drawn with cairo in a 32-unit square that is scaled
// to the size asked for. The program itself shows the pixels this drew at build time
// (ProgramIcon.cpp); this runs only in the tool that writes them and where the icon is
// wanted at another size.
#include "platform/gdi/ProgramIcon.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

void rgb(cairo_t* cr, int r, int g, int b) {
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

std::uint32_t straight(std::uint32_t premultiplied) {
    std::uint32_t a = premultiplied >> 24;
    if (a == 0) {
        return 0;
    }
    auto channel = [&](int shift) {
        std::uint32_t v = (premultiplied >> shift) & 0xFF;
        return ((v * 255 + a / 2) / a > 255 ? 255 : (v * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

// The case: a grey handheld with a darker rim and two buttons below the screen.
void ProgramIcon::drawBody(cairo_t* cr, bool small) {
    roundedBox(cr, 3, 0.5, 26, 31, small ? 3 : 4);
    rgb(cr, 192, 192, 192);
    cairo_fill_preserve(cr);
    rgb(cr, 64, 64, 72);
    cairo_set_line_width(cr, small ? 2 : 1.2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 6, 3.5, 20, 18);
    rgb(cr, 0, 0, 96);
    cairo_fill(cr);
    if (small) {
        return;
    }
    for (double cx : {11.5, 20.5}) {
        cairo_arc(cr, cx, 26.5, 2, 0, 2 * pi);
        rgb(cr, 96, 96, 104);
        cairo_fill(cr);
    }
}

// The echo: a bright source low on the left of the screen and rings spreading from it.
void ProgramIcon::drawEcho(cairo_t* cr, bool small) {
    cairo_save(cr);
    cairo_rectangle(cr, 6, 3.5, 20, 18);
    cairo_clip(cr);
    const double sourceX = 8.5, sourceY = 19;
    rgb(cr, 64, 224, 112);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, small ? 2.4 : 1.6);
    int rings = small ? 2 : 3;
    for (int i = 1; i <= rings; ++i) {
        double radius = small ? 7.0 * i : 5.0 * i;
        cairo_arc(cr, sourceX, sourceY, radius, -pi / 2 + 0.15, -0.15);
        cairo_stroke(cr);
    }
    cairo_arc(cr, sourceX, sourceY, small ? 2.6 : 2, 0, 2 * pi);
    rgb(cr, 160, 255, 176);
    cairo_fill(cr);
    cairo_restore(cr);
}

cairo_surface_t* ProgramIcon::surface(int size) {
    if (size <= 0 || size > maxSize) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 32.0, size / 32.0);
    bool small = size < IconImage::largeSize;
    drawBody(cr, small);
    drawEcho(cr, small);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

std::vector<std::uint32_t> ProgramIcon::pixels(int size) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * size, 0);
    cairo_surface_t* drawn = surface(size);
    if (drawn == nullptr) {
        return argb;
    }
    unsigned char* data = cairo_image_surface_get_data(drawn);
    int stride = cairo_image_surface_get_stride(drawn);
    for (int y = 0; data != nullptr && y < size; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            argb[y * size + x] = straight(row[x]);
        }
    }
    cairo_surface_destroy(drawn);
    return argb;
}

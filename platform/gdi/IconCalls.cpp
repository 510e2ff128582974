// The icon calls: loading and extracting the program's icon, destroying icons, drawing
// them into a context, and handing their pixels to a display backend.
#include "platform/core/PathForms.h"
#include "platform/gdi/DrawingSession.h"
#include "platform/gdi/IconTable.h"
#include "platform/gdi/ProgramIcon.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

bool isProgramName(LPCWSTR name) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    if (value < 0x10000) {
        return value == 0 || value == 1; // numeric resource ids of the first icon
    }
    const char16_t expected[] = u"ICON0";
    for (std::size_t i = 0;; ++i) {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A'); // resource names ignore case
        }
        if (c != expected[i]) {
            return false;
        }
        if (c == 0) {
            return true;
        }
    }
}

// Only programs carry icons, and here every program carries the program's icon.
bool isProgramFile(LPCWSTR file) {
    struct stat info;
    std::string path = linuxPath(file);
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

} // namespace

HICON LoadIconW(HINSTANCE /*instance*/, LPCWSTR name) {
    return isProgramName(name) ? IconTable::instance().programIcon() : nullptr;
}

UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
    if (file == nullptr || !isProgramFile(file)) {
        return 0;
    }
    if (index == -1 && large == nullptr && small == nullptr) {
        return 1;
    }
    if (index != 0 || count == 0 || (large == nullptr && small == nullptr)) {
        return 0;
    }
    IconTable& icons = IconTable::instance();
    if (large != nullptr) {
        *large = icons.add(ProgramIcon::image(), false);
    }
    if (small != nullptr) {
        *small = icons.add(ProgramIcon::image(), false);
    }
    return 1;
}

BOOL DestroyIcon(HICON icon) {
    return IconTable::instance().destroy(icon) ? TRUE : FALSE;
}

bool iconImage(HICON icon, int size, std::vector<std::uint32_t>& argb) {
    std::shared_ptr<const IconImage> image = IconTable::instance().find(icon);
    return image != nullptr && image->pixels(size, argb);
}

BOOL DrawIconEx(HDC dc, int atX, int atY, HICON icon, int cx, int cy, UINT /*step*/, HBRUSH flicker,
                UINT /*flags*/) {
    int x = clampCoordinate(atX), y = clampCoordinate(atY);
    DeviceContext* context = DeviceContext::find(dc);
    std::shared_ptr<const IconImage> image = IconTable::instance().find(icon);
    if (context == nullptr || image == nullptr || cx < 0 || cy < 0) {
        return FALSE;
    }
    int width = std::min(cx == 0 ? IconImage::largeSize : cx, 4096);
    int height = std::min(cy == 0 ? IconImage::largeSize : cy, 4096);
    DrawingSession session(*context);
    if (!session.active()) {
        return TRUE;
    }
    RECT area{x, y, x + width, y + height};
    BrushPaint back = GdiObjectTable::instance().brushPaint(flicker);
    if (flicker != nullptr && back.paints) {
        session.fillRect(area, back.colour);
    }
    // The icon is picked for the device pixels it covers, so a larger scale shows more of it.
    cairo_surface_t* pixels = image->surface(std::max(width, height) * session.deviceScale());
    int side = cairo_image_surface_get_width(pixels);
    cairo_t* cr = session.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(width) / side, double(height) / side);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
    session.touched(area);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

// Build-time tool: writes the program's icon as PNG files in the hicolor theme's layout,
// <folder>/<n>x<n>/apps/tolvan.png for every size named, each drawn afresh at that size
// by the program's own icon code rather than scaled from one bitmap.
#include "platform/gdi/DrawingTarget.h"
#include "platform/gdi/ProgramIcon.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A size argument as a number of pixels, or 0 when it is not a whole number in range.
int parseSize(const char* text) {
    char* end = nullptr;
    long size = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || size <= 0 || size > ProgramIcon::maxSize)
        return 0;
    return static_cast<int>(size);
}

bool writeIcon(const std::filesystem::path& folder, int size) {
    std::string side = std::to_string(size);
    std::filesystem::path apps = folder / (side + "x" + side) / "apps";
    std::error_code error;
    std::filesystem::create_directories(apps, error);
    cairo_surface_t* surface = ProgramIcon::surface(size);
    bool saved = !error && saveSurfacePng(surface, (apps / "tolvan.png").c_str());
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = parseSize(argv[i]);
        if (size == 0) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        if (!writeIcon(argv[1], size)) {
            std::fprintf(stderr, "%s: cannot write the %d px icon under %s\n", argv[0], size,
                         argv[1]);
            return 1;
        }
    }
    return 0;
}

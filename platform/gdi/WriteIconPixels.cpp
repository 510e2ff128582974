// Writes the C++ source that holds the program's icon at its two window sizes, drawn by
// the artwork, so that the program shows them without drawing them. Run by the build.
//   tolvan_icon_pixels OUTPUT.cpp
#include "platform/gdi/ProgramIcon.h"

#include <cstdio>

namespace {

bool writeArray(std::FILE* out, const char* name, int size) {
    const std::vector<std::uint32_t> argb = ProgramIcon::pixels(size);
    std::fprintf(out, "const std::uint32_t ProgramIcon::%s[%d] = {", name, size * size);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        std::fprintf(out, "%s0x%08xu,", i % 8 == 0 ? "\n    " : " ", argb[i]);
    }
    return std::fprintf(out, "\n};\n") > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tolvan_icon_pixels OUTPUT.cpp\n", stderr);
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Written by tolvan_icon_pixels when the program is built: the program's icon\n"
               "// as its artwork draws it at the two window sizes.\n"
               "#include \"platform/gdi/ProgramIcon.h\"\n\n",
               out);
    const bool written = writeArray(out, "smallPixels", IconImage::smallSize) &&
                         writeArray(out, "largePixels", IconImage::largeSize);
    return std::fclose(out) == 0 && written ? 0 : 1;
}

// The program's icon at both sizes, its handles, drawing it, and PNG files that cairo
// reads back.
#include "GdiTestTarget.h"

#include "platform/core/Utf.h"
#include "platform/gdi/ProgramIcon.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The path of the running test binary, which serves as a program file to extract icons from.
// readlink writes no terminator, so its length is passed on; its -1 on failure becomes 0.
std::u16string selfPath() {
    char path[4096] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return utf8ToUtf16(path, length > 0 ? length : 0);
}

// Alpha is the top byte. Only full alpha counts; a partly transparent pixel does not.
int opaqueCount(const std::vector<std::uint32_t>& argb) {
    int count = 0;
    for (std::uint32_t p : argb) {
        count += (p >> 24) == 0xFF;
    }
    return count;
}

TEST(GdiIcons, LoadIconGivesTheProgramIconAtBothSizes) {
    HICON icon = LoadIconW(nullptr, u"ICON0");
    ASSERT_NE(icon, nullptr);
    // The name is matched without regard to case and the instance does not change the result: both
    // calls give the same shared handle. The whole name must match, so ICON alone finds nothing.
    EXPECT_EQ(LoadIconW(reinterpret_cast<HINSTANCE>(0x400000), u"icon0"), icon);
    EXPECT_EQ(LoadIconW(nullptr, u"ICON1"), nullptr);
    EXPECT_EQ(LoadIconW(nullptr, u"ICON"), nullptr);
    for (int size : {16, 32}) {
        std::vector<std::uint32_t> argb;
        ASSERT_TRUE(iconImage(icon, size, argb));
        ASSERT_EQ(argb.size(), static_cast<std::size_t>(size * size));
        EXPECT_GT(opaqueCount(argb), size * size / 2) << "mostly the handheld";
        EXPECT_LT(opaqueCount(argb), size * size) << "with transparent corners";
        EXPECT_EQ(argb[0] >> 24, 0u);
    }
    std::vector<std::uint32_t> scaled;
    EXPECT_TRUE(iconImage(icon, 48, scaled));
    EXPECT_EQ(scaled.size(), 48u * 48u);
    EXPECT_FALSE(iconImage(icon, 0, scaled));
    EXPECT_FALSE(iconImage(nullptr, 16, scaled));
    EXPECT_EQ(DestroyIcon(icon), FALSE) << "the shared icon stays";
    EXPECT_TRUE(iconImage(icon, 16, scaled));
}

// The icon files of an installed program are drawn by surface(); at 16 and 32 pixels
// they must show what the window icon shows.
TEST(GdiIcons, IconDrawsAtAnySizeAndMatchesTheWindowIcon) {
    HICON icon = LoadIconW(nullptr, u"ICON0");
    for (int size : {16, 32, 48, 256}) {
        cairo_surface_t* drawn = ProgramIcon::surface(size);
        ASSERT_NE(drawn, nullptr) << size;
        ASSERT_EQ(cairo_image_surface_get_width(drawn), size);
        ASSERT_EQ(cairo_image_surface_get_height(drawn), size);
        const unsigned char* data = cairo_image_surface_get_data(drawn);
        int stride = cairo_image_surface_get_stride(drawn);
        std::vector<std::uint32_t> premultiplied;
        for (int y = 0; y < size; ++y) {
            // Rows are copied one by one because the stride is in bytes and cairo may make it
            // longer than the row's pixels. The copy must be finished before the surface is
            // destroyed, since data points into it.
            auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            premultiplied.insert(premultiplied.end(), row, row + size);
        }
        cairo_surface_destroy(drawn);
        EXPECT_GT(opaqueCount(premultiplied), size * size / 2) << size;
        EXPECT_EQ(premultiplied[0] >> 24, 0u) << size;
        if (size > 32) {
            continue;
        }
        std::vector<std::uint32_t> shown;
        ASSERT_TRUE(iconImage(icon, size, shown));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(premultiplied[i] >> 24, shown[i] >> 24) << size << " px, pixel " << i;
            // Cairo keeps colours multiplied by alpha: at alpha 128 a red of 200 is stored as
            // about 100. At alpha 255 the product is the colour itself, so those pixels can be
            // compared without conversion; for the rest the alpha check above has to do.
            if ((shown[i] >> 24) == 0xFF) {
                ASSERT_EQ(premultiplied[i], shown[i]) << size << " px, pixel " << i;
            }
        }
    }
    // Sizes outside 1 to maxSize give null, not a cairo surface in an error state, so a caller can
    // test the pointer.
    EXPECT_EQ(ProgramIcon::surface(0), nullptr);
    EXPECT_EQ(ProgramIcon::surface(-16), nullptr);
    EXPECT_EQ(ProgramIcon::surface(ProgramIcon::maxSize + 1), nullptr);
}

TEST(GdiIcons, ExtractIconExGivesOwnedIconsOfAProgramFile) {
    std::u16string self = selfPath();
    HICON large = nullptr, small = nullptr;
    ASSERT_EQ(ExtractIconExW(self.c_str(), 0, &large, &small, 1), 1u);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    // Each handle is the caller's own and is destroyed separately, unlike the shared one from
    // LoadIconW. A second destroy of the same handle returns FALSE, and iconImage then refuses it.
    EXPECT_NE(large, small);
    std::vector<std::uint32_t> a, b;
    ASSERT_TRUE(iconImage(small, 16, a));
    ASSERT_TRUE(iconImage(LoadIconW(nullptr, u"ICON0"), 16, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(DestroyIcon(large), TRUE);
    EXPECT_EQ(DestroyIcon(large), FALSE);
    EXPECT_FALSE(iconImage(large, 32, a));
    EXPECT_EQ(DestroyIcon(small), TRUE);
    // Index -1 with no arrays asks how many icons the file holds. The answer is 1, so index 1 in
    // the next call is already past the end.
    EXPECT_EQ(ExtractIconExW(self.c_str(), -1, nullptr, nullptr, 0), 1u);
    HICON none = nullptr;
    EXPECT_EQ(ExtractIconExW(self.c_str(), 1, &none, nullptr, 1), 0u);
    EXPECT_EQ(ExtractIconExW(u"/no/such/file.exe", 0, &none, nullptr, 1), 0u);
    std::string plain = testing::TempDir() + "/gdi-plain.txt";
    std::fclose(std::fopen(plain.c_str(), "w"));
    chmod(plain.c_str(), 0644);
    std::u16string plainWide = utf8ToUtf16(plain.c_str(), -1);
    EXPECT_EQ(ExtractIconExW(plainWide.c_str(), 0, &none, nullptr, 1), 0u) << "not a program";
    std::remove(plain.c_str());
    EXPECT_EQ(ExtractIconExW(nullptr, 0, &none, nullptr, 1), 0u);
    // One variable goes through all the refused calls, so this shows that none of them left a
    // handle in it.
    EXPECT_EQ(none, nullptr);
}

TEST(GdiIcons, DrawIconExPaintsTheIconScaledIntoTheContext) {
    GdiTestTarget target(40, 40);
    ScopedDc dc(&target);
    HICON icon = LoadIconW(nullptr, u"ICON0");
    EXPECT_TRUE(DrawIconEx(dc, 4, 4, icon, 16, 16, 0, nullptr, DI_NORMAL));
    // Sixteen pixels from 4 end at 20. The bounds are inequalities because the icon's corners are
    // transparent and its ink need not reach the edges; a width above 10 shows that it was not
    // drawn much smaller.
    RECT ink = target.inkBox(RGB(255, 255, 255));
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 20);
    EXPECT_GT(ink.right - ink.left, 10);
    EXPECT_FALSE(DrawIconEx(dc, 0, 0, nullptr, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
    EXPECT_TRUE(DrawIcon(dc, 8, 8, icon));
    EXPECT_LE(target.inkBox(RGB(255, 255, 255)).right, 40);
}

TEST(GdiPng, SavedImageReadsBackWithTheSamePixels) {
    GdiTestTarget target(24, 16);
    ScopedDc dc(&target);
    RECT r{2, 2, 22, 14};
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    std::string path = testing::TempDir() + "/gdi-png-test.png";
    ASSERT_TRUE(saveSurfacePng(target.surface, path.c_str()));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 24);
    EXPECT_EQ(cairo_image_surface_get_height(back), 16);
    // The loaded image is painted onto a second target so that at() reads both sides alike,
    // whatever pixel format cairo chose for the file.
    GdiTestTarget copy(24, 16);
    cairo_t* cr = cairo_create(copy.surface);
    cairo_set_source_surface(cr, back, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            ASSERT_EQ(copy.at(x, y), target.at(x, y)) << x << "," << y;
        }
    }
    cairo_surface_destroy(back);
    std::remove(path.c_str());
    EXPECT_FALSE(saveSurfacePng(nullptr, path.c_str()));
    EXPECT_FALSE(saveSurfacePng(target.surface, "/no/such/dir/x.png"));
}

} // namespace

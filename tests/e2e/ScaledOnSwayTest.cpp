// The program on a sway output of scale 2: the window keeps its logical size, its buffer
// holds twice the pixels and its text is drawn at that scale, so the picture is the
// headless display's picture at TOLVAN_SCALE=2 and its edges are sharper than those of the
// scale-1 picture enlarged. Clicks in logical pixels still reach the same controls.
#include "tests/app/ControlSpots.h"
#include "tests/e2e/ProgramOnSway.h"

#include <cairo.h>

#include <cstdio>

namespace {

// The energy of a picture's edges: the sum of squared brightness steps between
// neighbours. A soft edge spreads its step over more pixels, so it counts for less.
double edgeEnergy(cairo_surface_t* image) {
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    auto brightness = [&](int x, int y) {
        const unsigned char* p = data + y * stride + 4 * x;
        return (p[0] + p[1] + p[2]) / 3.0;
    };
    double energy = 0;
    for (int y = 0; y + 1 < height; ++y) {
        for (int x = 0; x + 1 < width; ++x) {
            const double across = brightness(x + 1, y) - brightness(x, y);
            const double down = brightness(x, y + 1) - brightness(x, y);
            energy += across * across + down * down;
        }
    }
    return energy;
}

// The picture at path, enlarged twice over with bilinear filtering.
cairo_surface_t* enlarged(const std::string& path) {
    cairo_surface_t* small = cairo_image_surface_create_from_png(path.c_str());
    const int width = cairo_image_surface_get_width(small);
    const int height = cairo_image_surface_get_height(small);
    cairo_surface_t* large = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * width, 2 * height);
    cairo_t* cr = cairo_create(large);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, small, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(small);
    return large;
}

class ScaledOnSway : public ProgramOnSway {
  protected:
    int outputScale() override { return 2; }
};

TEST_F(ScaledOnSway, TwiceThePixelsAndSharperText) {
    EXPECT_EQ(window_.width, 220);
    EXPECT_EQ(window_.height, 128);
    clickAt(spot::hostX, spot::hostY); // in logical pixels, as the layout has them
    type("127.0.0.1");
    clickAt(spot::countX, spot::countY);
    // The headless script's points are the window's logical ones at any scale.
    const std::string steps = spot::clickStep(spot::hostX, spot::hostY) + "type 127.0.0.1\n" +
                              spot::clickStep(spot::countX, spot::countY);
    const std::string reference = (folder_ / "headless-2.png").string();
    ASSERT_TRUE(headlessPicture(programPath(), steps, reference, {"TOLVAN_SCALE=2"}));
    // A caret's blink at most (two caret columns of the box's height, twice over).
    const long tolerated = 4 * 2 * 40;
    std::string shown;
    long differing = -1;
    // The last click's frame may still be on its way.
    eventually(
        [&] {
            shown = picture("scale-2.png");
            differing = differingPixels(shown, reference);
            return differing >= 0 && differing <= tolerated;
        },
        3000);
    ASSERT_FALSE(shown.empty());
    std::filesystem::copy_file(shown, std::string(TOLVAN_ARTEFACT_DIR) + "/tolvan-sway-scale2.png",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_GE(differing, 0) << "the picture is not 440x256";
    EXPECT_LE(differing, tolerated) << "pixels that differ from the headless picture";
    std::printf("measured: %ld of the window's pixels at scale 2 differ from the headless "
                "picture at TOLVAN_SCALE=2\n",
                differing);

    const std::string single = (folder_ / "headless-1.png").string();
    ASSERT_TRUE(headlessPicture(programPath(),
                                spot::clickStep(spot::hostX, spot::hostY) + "type 127.0.0.1\n" +
                                    spot::clickStep(spot::countX, spot::countY),
                                single));
    cairo_surface_t* sharp = cairo_image_surface_create_from_png(shown.c_str());
    cairo_surface_t* soft = enlarged(single);
    const double sharpness = edgeEnergy(sharp) / edgeEnergy(soft);
    std::printf("measured: edge energy at scale 2 is %.2f times that of scale 1 enlarged\n",
                sharpness);
    EXPECT_GT(sharpness, 1.3);
    cairo_surface_destroy(sharp);
    cairo_surface_destroy(soft);
    EXPECT_EQ(endAfter([&] { closeRequest(); }).code, 0) << errors();
}

} // namespace

// The damage of a frame, checked by what matters: a picture that showed the previous
// frame, given this frame's copies and rectangles, shows the image again, whatever mix of
// drawing and scrolling came in between; and the list stays short.
#include "platform/window/FrameDamage.h"
#include "platform/display/headless/HeadlessPicture.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 64, height = 48;

struct Step {
    bool scroll;
    RECT rect; // what is drawn, or what is scrolled
    int dx, dy;
};

std::uint32_t* at(cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                            y * cairo_image_surface_get_stride(s)) +
           x;
}

// Moves the pixels of r by (dx, dy) within the image, through a copy of the whole image.
void scrollImage(cairo_surface_t* image, const RECT& r, int dx, int dy) {
    std::vector<std::uint32_t> before(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&before[static_cast<std::size_t>(y) * width], at(image, 0, y), width * 4);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            int sx = x - dx, sy = y - dy;
            if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom) {
                *at(image, x, y) = before[static_cast<std::size_t>(sy) * width + sx];
            }
        }
    }
}

void draw(cairo_surface_t* image, const RECT& r, std::uint32_t colour) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            *at(image, x, y) = colour;
        }
    }
}

struct Case {
    const char* name;
    std::vector<Step> steps;
};

} // namespace

TEST(FrameDamage, FrameBringsPictureToImage) {
    std::vector<Step> manyScrolls;
    for (int i = 0; i < 7; ++i) {
        manyScrolls.push_back({false, {2 * i, 4, 2 * i + 3, 8}, 0, 0});
        manyScrolls.push_back({true, {0, 0, 40, 40}, 0, 3});
    }
    std::vector<Step> logLines, bareScrolls;
    for (int i = 0; i < 6; ++i) {
        logLines.push_back({true, {2, 2, 60, 40}, 0, 5});
        logLines.push_back({false, {2, 2, 60, 7}, 0, 0});
        // Nothing drawn between: the merged copy must not leave the carried band behind.
        bareScrolls.push_back({true, {2, 2, 60, 40}, 0, 2 + i % 2});
    }
    std::vector<Step> manyRects;
    for (int i = 0; i < 20; ++i) {
        manyRects.push_back({false, {3 * i % 60, 2 * i, 3 * i % 60 + 2, 2 * i + 2}, 0, 0});
    }
    const Case cases[] = {
        {"drawing only", {{false, {1, 1, 5, 5}, 0, 0}, {false, {30, 30, 40, 35}, 0, 0}}},
        {"a line scrolled down, the new one drawn at the top",
         {{true, {2, 2, 60, 40}, 0, 6}, {false, {2, 2, 60, 8}, 0, 0}}},
        {"drawn, then carried by a scroll",
         {{false, {10, 10, 20, 14}, 0, 0}, {true, {0, 0, 64, 48}, 0, 5}}},
        {"scrolled up and sideways",
         {{false, {5, 20, 9, 30}, 0, 0}, {true, {0, 0, 64, 48}, -4, -7}}},
        {"more scrolls than copies", manyScrolls},
        {"log lines: scrolled down one by one, each new one drawn", logLines},
        {"scrolled down again and again, nothing drawn", bareScrolls},
        {"scrolled up twice, then sideways twice",
         {{true, {0, 0, 64, 48}, 0, -5},
          {false, {0, 40, 64, 48}, 0, 0},
          {true, {0, 0, 64, 48}, 0, -3},
          {true, {4, 4, 50, 44}, 6, 0},
          {true, {4, 4, 50, 44}, 7, 0}}},
        {"down, then back up", {{true, {0, 0, 64, 48}, 0, 6}, {true, {0, 0, 64, 48}, 0, -4}}},
        {"more rectangles than the list keeps", manyRects},
    };
    for (const Case& c : cases) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_flush(image);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                *at(image, x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 4 << 8 | y * 5);
            }
        }
        FrameDamage damage;
        damage.add({0, 0, width, height});
        showFrame(picture, image, damage.take());
        ASSERT_TRUE(samePixels(picture, image)) << c.name;
        std::uint32_t colour = 0xFF102030u;
        for (const Step& s : c.steps) {
            if (s.scroll) {
                scrollImage(image, s.rect, s.dx, s.dy);
                damage.scroll(s.rect, s.rect, s.dx, s.dy);
            } else {
                draw(image, s.rect, colour += 0x00050301u);
                damage.add(s.rect);
            }
        }
        EXPECT_LE(damage.rects().size(), FrameDamage::maximumRects) << c.name;
        PresentedFrame frame = damage.take();
        EXPECT_LE(frame.copies.size(), FrameDamage::maximumCopies) << c.name;
        EXPECT_TRUE(damage.empty()) << c.name;
        showFrame(picture, image, frame);
        EXPECT_TRUE(samePixels(picture, image)) << c.name;
        cairo_surface_destroy(image);
        cairo_surface_destroy(picture);
    }
}

// Lines added to a log between two presents are one copy, however many there were.
TEST(FrameDamage, ScrollsOfOneAreaTheSameWayAreOneCopy) {
    FrameDamage damage;
    for (int i = 0; i < 20; ++i) {
        damage.scroll({0, 10, 60, 100}, {0, 0, 64, 100}, 0, 3);
    }
    PresentedFrame frame = damage.take();
    ASSERT_EQ(frame.copies.size(), 1u);
    EXPECT_EQ(frame.copies[0].dy, 60);
    EXPECT_EQ(frame.copies[0].source.top, 10);
    EXPECT_EQ(frame.copies[0].source.bottom, 40);
    // What the copy cannot bring (the band the scrolls uncovered) is sent from the image.
    ASSERT_FALSE(frame.rects.empty());
    RECT bounds = frame.rects[0];
    for (const RECT& r : frame.rects) {
        bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                      std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    EXPECT_LE(bounds.top, 10);
    EXPECT_GE(bounds.bottom, 70);
}

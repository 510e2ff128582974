// The client-drawn frame's pixels at scale 1 and 2: every part in its colours, whole
// blocks of device pixels for each edge, the client rectangle left alone, the title in
// the caption clear of the close button and cut with an ellipsis when long, the cross
// moved when the button is held, text drawn at the device's resolution; bad input gets
// a defined result. Pictures of the frame go to the build's artefacts.
#include "FrameImage.h"

#include "platform/gdi/DrawingTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A 200 by 100 client area: the window is 206 by 125 handheld pixels.
constexpr int clientW = 200, clientH = 100;
constexpr int windowW = clientW + 6, windowH = clientH + 25;
constexpr RECT client{3, 22, 3 + clientW, 22 + clientH};
constexpr RECT captionBar{3, 3, windowW - 3, 21};
constexpr RECT closeBox{windowW - 21, 5, windowW - 5, 19};
// Where the title may put ink: from the bar's left to a pixel short of the button.
constexpr RECT titleArea{3, 3, closeBox.left - 1, 21};
const std::u16string shortTitle = u" Tolvan v1.9 [vYTE]";

COLORREF sys(int index) {
    return GetSysColor(index);
}

class FrameAt : public ::testing::TestWithParam<int> {};

TEST_P(FrameAt, ClientLeftAloneFrameCoversRest) {
    const int s = GetParam();
    for (bool active : {true, false}) {
        FrameImage image(clientW, clientH, s);
        image.paint(shortTitle, active, false);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool inClient = x >= client.left * s && x < client.right * s &&
                                      y >= client.top * s && y < client.bottom * s;
                if (inClient) {
                    ASSERT_EQ(image.at(x, y), marker) << x << "," << y;
                } else {
                    ASSERT_NE(image.at(x, y), marker) << x << "," << y;
                }
            }
        }
    }
}

struct ColourAt {
    const char* part;
    int x, y; // handheld pixels
    int colour;
};

// Each point's whole block of device pixels has the colour: an edge one handheld pixel
// wide is `scale` device pixels wide.
void expectBlocks(const FrameImage& image, const std::vector<ColourAt>& points, const char* state) {
    const int s = image.scale;
    for (const ColourAt& p : points) {
        for (int dy = 0; dy < s; ++dy) {
            for (int dx = 0; dx < s; ++dx) {
                EXPECT_EQ(image.at(p.x * s + dx, p.y * s + dy), sys(p.colour))
                    << state << ": " << p.part << " at device " << p.x * s + dx << ","
                    << p.y * s + dy;
            }
        }
    }
}

TEST_P(FrameAt, EdgesInWholeDeviceBlocks) {
    const RECT c = closeBox;
    const std::vector<ColourAt> frame = {
        {"border outer top-left", 0, 0, COLOR_3DLIGHT},
        {"border outer bottom-right", windowW - 1, windowH - 1, COLOR_3DDKSHADOW},
        {"border outer top-right", windowW - 1, 0, COLOR_3DDKSHADOW},
        {"border inner top-left", 1, 1, COLOR_BTNHIGHLIGHT},
        {"border inner bottom-right", windowW - 2, windowH - 2, COLOR_BTNSHADOW},
        {"border face ring", 2, 40, COLOR_BTNFACE},
        {"border face ring below", 40, windowH - 3, COLOR_BTNFACE},
        {"line under the caption", 40, 21, COLOR_BTNFACE},
    };
    const std::vector<ColourAt> raised = {
        {"close outer top-left", c.left, c.top, COLOR_BTNHIGHLIGHT},
        {"close outer bottom-right", c.right - 1, c.bottom - 1, COLOR_3DDKSHADOW},
        {"close inner top-left", c.left + 1, c.top + 1, COLOR_3DLIGHT},
        {"close inner bottom-right", c.right - 2, c.bottom - 2, COLOR_BTNSHADOW},
        {"close face", c.left + 2, c.top + 2, COLOR_BTNFACE},
        {"cross middle", c.left + 7, c.top + 6, COLOR_BTNTEXT},
        {"face inside the cross's top", c.left + 7, c.top + 3, COLOR_BTNFACE},
    };
    const std::vector<ColourAt> pushed = {
        {"close outer top-left", c.left, c.top, COLOR_3DDKSHADOW},
        {"close outer bottom-right", c.right - 1, c.bottom - 1, COLOR_3DDKSHADOW},
        {"close inner top-left", c.left + 1, c.top + 1, COLOR_BTNSHADOW},
        {"close inner bottom-right", c.right - 2, c.bottom - 2, COLOR_BTNSHADOW},
        {"cross middle, moved", c.left + 8, c.top + 7, COLOR_BTNTEXT},
        {"face where the cross began", c.left + 4, c.top + 3, COLOR_BTNFACE},
    };
    for (bool active : {true, false}) {
        const int bar = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
        const std::vector<ColourAt> caption = {
            {"caption top-left", captionBar.left, captionBar.top, bar},
            {"caption bottom-left", captionBar.left, captionBar.bottom - 1, bar},
            {"caption top-right", captionBar.right - 1, captionBar.top, bar},
            {"caption above the close button", c.left + 8, c.top - 1, bar},
            {"caption left of the close button", c.left - 1, c.top + 7, bar},
            {"caption right of the close button", c.right, c.top + 7, bar},
        };
        for (bool held : {false, true}) {
            FrameImage image(clientW, clientH, GetParam());
            image.paint(shortTitle, active, held);
            const char* state = active ? (held ? "active, held" : "active")
                                       : (held ? "inactive, held" : "inactive");
            expectBlocks(image, frame, state);
            expectBlocks(image, caption, state);
            expectBlocks(image, held ? pushed : raised, state);
            // the cross, eight by seven, centred on the face and moved by one when held
            const int s = image.scale, by = held ? 1 : 0;
            const RECT cross = image.inkBox(RECT{c.left + 2, c.top + 2, c.right - 2, c.bottom - 2},
                                            sys(COLOR_BTNFACE));
            EXPECT_EQ(cross.left, (c.left + 4 + by) * s) << state;
            EXPECT_EQ(cross.top, (c.top + 3 + by) * s) << state;
            EXPECT_EQ(cross.right, (c.left + 12 + by) * s) << state;
            EXPECT_EQ(cross.bottom, (c.top + 10 + by) * s) << state;
        }
    }
}

TEST_P(FrameAt, TitleInCaptionColoursClearOfClose) {
    const int s = GetParam();
    for (bool active : {true, false}) {
        FrameImage image(clientW, clientH, s);
        image.paint(shortTitle, active, false);
        const COLORREF bar = sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        const COLORREF text = sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        const COLORREF otherText = sys(active ? COLOR_INACTIVECAPTIONTEXT : COLOR_CAPTIONTEXT);
        EXPECT_GT(image.count(titleArea, text), 40 * s * s) << active;
        EXPECT_EQ(image.count(titleArea, otherText), 0) << active;
        const RECT ink = image.inkBox(
            RECT{captionBar.left, captionBar.top, closeBox.left, captionBar.bottom}, bar);
        EXPECT_GE(ink.left, (captionBar.left + 1) * s) << "starts inside the bar";
        EXPECT_LT(ink.right, (closeBox.left - 1) * s) << "a gap before the close button";
        EXPECT_GT(ink.top, captionBar.top * s) << "not cut at the top";
        EXPECT_LT(ink.bottom, captionBar.bottom * s) << "not cut at the bottom";
        EXPECT_GE(ink.bottom - ink.top, 8 * s) << "a caption font's height";
        const int above = ink.top - captionBar.top * s, below = captionBar.bottom * s - ink.bottom;
        EXPECT_LE(std::abs(above - below), 2 * s)
            << "centred: " << above << " over, " << below << " under";
    }
}

// Enlarging a picture drawn at scale 1 gives uniform blocks; text drawn at the device's
// resolution has edges inside them.
TEST(ClientFrame, TitleAtScaleTwoIsDeviceSharp) {
    FrameImage image(clientW, clientH, 2);
    image.paint(shortTitle, true, false);
    int mixedBlocks = 0;
    for (int y = titleArea.top; y < titleArea.bottom; ++y) {
        for (int x = titleArea.left; x < titleArea.right; ++x) {
            const COLORREF first = image.at(2 * x, 2 * y);
            const bool mixed = image.at(2 * x + 1, 2 * y) != first ||
                               image.at(2 * x, 2 * y + 1) != first ||
                               image.at(2 * x + 1, 2 * y + 1) != first;
            mixedBlocks += mixed ? 1 : 0;
        }
    }
    EXPECT_GT(mixedBlocks, 50);
}

TEST_P(FrameAt, LongTitleEllipsisBeforeClose) {
    const int s = GetParam();
    const std::u16string longTitles[] = {
        u"A title far longer than the caption bar of a window two hundred pixels wide",
        u"Unbrokenwordlongerthanthecaptionbarofawindowtwohundredpixelswide",
    };
    for (const std::u16string& title : longTitles) {
        std::vector<std::u16string> drawn;
        setDrawnTextHook([&](const DrawnText& t) { drawn.push_back(t.text); });
        FrameImage image(clientW, clientH, s);
        image.paint(title, true, false);
        setDrawnTextHook({});
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_GT(drawn[0].size(), 3u);
        EXPECT_EQ(drawn[0].substr(drawn[0].size() - 3), u"...");
        EXPECT_EQ(title.compare(0, drawn[0].size() - 3, drawn[0], 0, drawn[0].size() - 3), 0);
        const COLORREF bar = sys(COLOR_ACTIVECAPTION);
        const RECT ink = image.inkBox(
            RECT{captionBar.left, captionBar.top, closeBox.left, captionBar.bottom}, bar);
        EXPECT_LT(ink.right, (closeBox.left - 1) * s);
        EXPECT_GT(ink.right, (closeBox.left - 30) * s) << "the cut title fills the bar";
    }
}

TEST_P(FrameAt, EmptyTitleLeavesBarPlain) {
    const int s = GetParam();
    FrameImage image(clientW, clientH, s);
    image.paint(u"", false, false);
    const RECT bar{captionBar.left, captionBar.top, closeBox.left, captionBar.bottom};
    EXPECT_EQ(image.count(bar, sys(COLOR_INACTIVECAPTION)),
              (bar.right - bar.left) * (bar.bottom - bar.top) * s * s);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameAt, ::testing::Values(1, 2));

TEST(ClientFrame, InsetsAreTheBorderAndTheCaption) {
    const FrameInsets in = ClientFrame::insets();
    EXPECT_EQ(in.left, 3);
    EXPECT_EQ(in.right, 3);
    EXPECT_EQ(in.bottom, 3);
    EXPECT_EQ(in.top, 22);
}

// A window too narrow for the close button, no client area at all, sizes below zero,
// an image smaller than the sizes say, no image, a broken or alpha-only image, a scale
// below 1 or far above 4 and a title of control characters and lone surrogates: each
// paints what fits, or nothing, and never strays.
TEST(ClientFrame, BadInputPaintsWhatFitsOrNothing) {
    ClientFrame().paint(nullptr, shortTitle, clientW, clientH, 1, true, false);
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
    ClientFrame().paint(broken, shortTitle, clientW, clientH, 1, true, false);
    cairo_surface_destroy(broken);
    cairo_surface_t* alphaOnly = cairo_image_surface_create(CAIRO_FORMAT_A8, 40, 40);
    ClientFrame().paint(alphaOnly, shortTitle, 34, 15, 1, true, false);
    cairo_surface_flush(alphaOnly);
    EXPECT_EQ(cairo_image_surface_get_data(alphaOnly)[0], 0) << "only colour images are drawn";
    cairo_surface_destroy(alphaOnly);

    FrameImage hugeScale(clientW, clientH, 1);
    ClientFrame().paint(hugeScale.surface, shortTitle, clientW, clientH, 100, true, false);
    cairo_surface_flush(hugeScale.surface);
    EXPECT_EQ(hugeScale.at(0, 0), sys(COLOR_3DLIGHT)) << "drawn at the largest scale there is";

    FrameImage narrow(8, 0, 2);
    narrow.paint(shortTitle, true, true);
    EXPECT_EQ(narrow.count(RECT{0, 0, 14, 25}, marker), 0) << "all of it is frame";
    EXPECT_EQ(narrow.count(RECT{3, 3, 11, 21}, sys(COLOR_BTNTEXT)), 0) << "no cross";

    FrameImage belowZero(0, 0, 1);
    ClientFrame().paint(belowZero.surface, u"x", -50, -7, 0, false, false);
    cairo_surface_flush(belowZero.surface);
    EXPECT_EQ(belowZero.count(RECT{0, 0, 6, 25}, marker), 0);
    EXPECT_EQ(belowZero.at(0, 0), sys(COLOR_3DLIGHT));

    FrameImage small(1, 1, 1); // 7 by 26: the frame of a 200 by 100 window is cut
    ClientFrame().paint(small.surface, shortTitle, clientW, clientH, 1, true, false);
    cairo_surface_flush(small.surface);
    EXPECT_EQ(small.at(0, 0), sys(COLOR_3DLIGHT));
    EXPECT_EQ(small.at(4, 4), sys(COLOR_ACTIVECAPTION));
    EXPECT_EQ(small.at(5, 24), marker) << "the client area starts at 3,22";

    FrameImage odd(clientW, clientH, 1);
    const std::u16string strange{u'\r', u'\n', 0xD800, u'\t', 0xDC00, u'\0', u'a', 0xFFFF};
    odd.paint(strange, true, false);
    EXPECT_EQ(odd.count(client, marker), clientW * clientH);
}

// Pictures of the frame for a person to look at, at scale 1 and 2, active and inactive,
// and the button held under a title too long for the bar in the last one.
TEST(ClientFrame, PicturesOfTheFrameAreSaved) {
    struct Picture {
        const char* name;
        int scale;
        bool active, held;
    };
    const Picture pictures[] = {{"frame-active-1x", 1, true, false},
                                {"frame-inactive-1x", 1, false, false},
                                {"frame-active-2x", 2, true, false},
                                {"frame-inactive-2x", 2, false, false},
                                {"frame-held-2x", 2, true, true}};
    for (const Picture& p : pictures) {
        FrameImage image(clientW, 40, p.scale);
        cairo_t* cr = cairo_create(image.surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        image.paint(p.held ? u"Tolvan v1.9 [vYTE]: a title too long for the bar" : shortTitle,
                    p.active, p.held);
        const std::string path = std::string(TOLVAN_ARTEFACT_DIR) + "/" + p.name + ".png";
        EXPECT_TRUE(saveSurfacePng(image.surface, path.c_str())) << path;
    }
}

} // namespace

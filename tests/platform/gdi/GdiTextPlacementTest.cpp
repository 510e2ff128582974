// Where text lands: glyphs sit on the whole pixels that the extent calls report, for
// the fonts the tool uses; fonts are sized only when first used and shared between
// handles; at a larger device scale text is drawn sharper, fills and lines cover whole
// blocks of device pixels, and the coordinates stay those of scale 1.
#include "GdiTestTarget.h"

#include "platform/gdi/GdiObjectTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

LOGFONTW fontOf(const char16_t* face, LONG height, LONG width) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfCharSet = 1;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

struct ToolFont {
    const char* role;
    LOGFONTW spec;
};

// The log's, the boxes' and the button's fonts, as the tool asks for them.
const ToolFont toolFonts[] = {
    {"log", fontOf(u"MS Sans Serif", 14, 5)},
    {"boxes", fontOf(u"MS Sans Serif", 16, 6)},
    {"button", fontOf(u"Arial", 15, 5)},
};

const char16_t* const toolTexts[] = {u" Times: min[0] max[12] avg[3]",
                                     u" Packs: sent[4] recieved[4] lost[0]",
                                     u" 127.0.0.1: size=32 time=0", u"Ping"};

struct FontDc {
    FontDc(GdiTestTarget& target, const LOGFONTW& spec)
        : dc(&target), font(CreateFontIndirectW(&spec)) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~FontDc() {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    std::vector<INT> prefixes(const std::u16string& text) {
        std::vector<INT> widths(text.size());
        GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr,
                              widths.data(), nullptr);
        return widths;
    }
    ScopedDc dc;
    HFONT font;
};

int channelGap(COLORREF a, COLORREF b) {
    int gap = std::abs(int(GetRValue(a)) - GetRValue(b));
    gap = std::max(gap, std::abs(int(GetGValue(a)) - GetGValue(b)));
    return std::max(gap, std::abs(int(GetBValue(a)) - GetBValue(b)));
}

// Each character drawn alone where the caret positions say it starts gives exactly the
// pixels it has in the whole line, wherever no neighbour's ink shares them: glyphs sit
// on whole pixels, and the widths that carets, selections and hit tests use are the
// places they are drawn at. The line's ink ends where its extent does.
TEST(GdiTextPlacement, EachGlyphIsDrawnWhereTheExtentsPutIt) {
    constexpr int width = 260, height = 24;
    for (const ToolFont& font : toolFonts) {
        for (const char16_t* text : toolTexts) {
            std::u16string line = text;
            std::string name =
                std::string(font.role) + ": " + std::string(line.begin(), line.end());
            GdiTestTarget whole(width, height);
            FontDc wholeDc(whole, font.spec);
            TextOutW(wholeDc.dc, 3, 2, line.data(), static_cast<int>(line.size()));
            std::vector<INT> prefix = wholeDc.prefixes(line);
            std::vector<COLORREF> alone(width * height, white);
            std::vector<int> inked(width * height, 0);
            for (std::size_t i = 0; i < line.size(); ++i) {
                GdiTestTarget piece(width, height);
                FontDc pieceDc(piece, font.spec);
                TextOutW(pieceDc.dc, 3 + (i == 0 ? 0 : prefix[i - 1]), 2, &line[i], 1);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        if (piece.at(x, y) != white) {
                            alone[y * width + x] = piece.at(x, y);
                            ++inked[y * width + x];
                        }
                    }
                }
            }
            int mismatched = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (inked[y * width + x] <= 1) {
                        mismatched += whole.at(x, y) != alone[y * width + x];
                    }
                }
            }
            EXPECT_EQ(mismatched, 0) << name;
            SIZE extent{};
            GetTextExtentPoint32W(wholeDc.dc, line.data(), static_cast<int>(line.size()), &extent);
            EXPECT_EQ(extent.cx, prefix.back()) << name;
            // The last glyph's ink ends in the last pixel of the extent or just before it.
            RECT ink = whole.inkBox(white);
            EXPECT_LE(ink.right, 3 + extent.cx) << name;
            EXPECT_GE(ink.right, 3 + extent.cx - 2) << name;
        }
    }
}

// Every glyph advances by whole pixels of its own, so a word repeated along a line is
// the same pixels at every repetition; advances rounded only as they add up would space
// the same letters a pixel apart here and not there.
TEST(GdiTextPlacement, ARepeatedWordIsTheSamePixelsEveryTime) {
    constexpr int repeats = 6, height = 24;
    for (const ToolFont& font : toolFonts) {
        for (const char16_t* word : {u"min[0] ", u"sent[4] ", u"127.0.0.1 "}) {
            std::u16string one = word, line;
            for (int i = 0; i < repeats; ++i) {
                line += one;
            }
            GdiTestTarget target(400, height);
            FontDc dc(target, font.spec);
            SIZE step{};
            GetTextExtentPoint32W(dc.dc, one.data(), static_cast<int>(one.size()), &step);
            std::vector<INT> prefix = dc.prefixes(line);
            std::string name = std::string(font.role) + ": " + std::string(one.begin(), one.end());
            ASSERT_EQ(prefix.back(), repeats * step.cx) << name;
            TextOutW(dc.dc, 3, 2, line.data(), static_cast<int>(line.size()));
            int mismatched = 0;
            for (int k = 1; k < repeats; ++k) {
                for (int y = 0; y < height; ++y) {
                    for (int x = 3; x < 3 + step.cx; ++x) {
                        mismatched += target.at(x, y) != target.at(x + k * step.cx, y);
                    }
                }
            }
            EXPECT_EQ(mismatched, 0) << name;
        }
    }
}

TEST(GdiTextPlacement, FontsSizedOnFirstUse) {
    LOGFONTW spec = fontOf(u"Liberation Serif", 17, 7);
    std::size_t before = FontFace::facesSized();
    HFONT unused = CreateFontIndirectW(&spec);
    DeleteObject(unused);
    EXPECT_EQ(FontFace::facesSized(), before) << "made and deleted unused: nothing sized";

    HFONT first = CreateFontIndirectW(&spec);
    HFONT second = CreateFontIndirectW(&spec);
    ASSERT_NE(first, second) << "each call has its own handle";
    const GdiObjectTable& objects = GdiObjectTable::instance();
    EXPECT_EQ(objects.find(first)->font, objects.find(second)->font);
    GdiTestTarget target(8, 8);
    ScopedDc dc(&target);
    SelectObject(dc, first);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, second);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"abc", 3, &size);
    EXPECT_EQ(FontFace::facesSized(), before + 1) << "one face for both handles";
    EXPECT_EQ(tm.tmHeight, 17);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(first);
    EXPECT_GT(GetObjectW(second, 0, nullptr), 0) << "the other handle keeps the face";
    DeleteObject(second);
}

// The same drawing at device scale 1 and 2: sizes and metrics stay in scale-1
// coordinates, the image is twice as large both ways, fills cover whole 2x2 blocks,
// and the text is drawn anew rather than enlarged.
TEST(GdiTextPlacement, ScaleTwoIsSharperAndFillsWholeBlocks) {
    GdiTestTarget small(100, 24, 1), large(100, 24, 2);
    FontDc smallDc(small, toolFonts[0].spec), largeDc(large, toolFonts[0].spec);
    SIZE smallExtent{}, largeExtent{};
    GetTextExtentPoint32W(smallDc.dc, u"min[0] avg", -1, &smallExtent);
    GetTextExtentPoint32W(largeDc.dc, u"min[0] avg", -1, &largeExtent);
    EXPECT_EQ(smallExtent.cx, largeExtent.cx);
    EXPECT_EQ(smallExtent.cy, largeExtent.cy);
    RECT clip{};
    EXPECT_EQ(GetClipBox(largeDc.dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, 100) << "the clip box is in scale-1 coordinates";

    TextOutW(smallDc.dc, 3, 2, u"min[0] avg", -1);
    TextOutW(largeDc.dc, 3, 2, u"min[0] avg", -1);
    RECT smallInk = small.inkBox(white), largeInk = large.inkBox(white);
    EXPECT_NEAR(largeInk.left, 2 * smallInk.left, 2);
    EXPECT_NEAR(largeInk.right, 2 * smallInk.right, 3);
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 200; ++x) {
            differing += channelGap(large.at(x, y), small.at(x / 2, y / 2)) > 64;
        }
    }
    EXPECT_GT(differing, 40) << "not the scale-1 image enlarged";
    ASSERT_FALSE(large.drawn.empty());
    EXPECT_LE(large.drawn.back().right, 100) << "what was drawn is told in coordinates";

    RECT box{50, 10, 53, 12};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(largeDc.dc, &box, red);
    DeleteObject(red);
    for (int y = 18; y < 26; ++y) {
        for (int x = 98; x < 108; ++x) {
            bool inside = x >= 100 && x < 106 && y >= 20 && y < 24;
            EXPECT_EQ(large.at(x, y) == RGB(255, 0, 0), inside) << x << "," << y;
        }
    }
    MoveToEx(largeDc.dc, 60, 20, nullptr);
    LineTo(largeDc.dc, 70, 20);
    for (int x = 120; x < 140; ++x) {
        EXPECT_EQ(large.at(x, 40), RGB(0, 0, 0)) << "a one-pixel line is two device pixels";
        EXPECT_EQ(large.at(x, 41), RGB(0, 0, 0));
        EXPECT_EQ(large.at(x, 42), white);
    }
}

} // namespace

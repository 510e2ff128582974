// The kept layouts of a face: what is a hit, what is another layout, what goes first when
// the cache is full, and that text drawn or measured from a kept layout comes out exactly
// as it did from a fresh one, however many other lines went through the face between. A
// long line, laid out in pieces, measures and draws as its pieces side by side do. A
// line's kept width is the width its layout gives, in its own face.
#include "GdiTestTarget.h"

#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontPreparation.h"
#include "platform/gdi/LayoutCache.h"
#include "platform/gdi/LineWidthCache.h"
#include "platform/gdi/RunPieces.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Utf8Run runOf(const std::u16string& text) {
    return Utf8Run(text.data(), text.size());
}

// A cache whose builder counts what it builds.
struct CountingCache {
    explicit CountingCache(std::size_t budget)
        : context(pango_font_map_create_context(pango_cairo_font_map_get_default())),
          cache(
              [this](const Utf8Run& run, int) {
                  ++built;
                  PangoLayout* layout = pango_layout_new(context);
                  pango_layout_set_text(layout, run.bytes().data(),
                                        static_cast<int>(run.bytes().size()));
                  return layout;
              },
              budget) {}
    ~CountingCache() { g_object_unref(context); }
    PangoLayout* get(const std::u16string& text, int mark = -1) {
        return cache.layoutFor(runOf(text), mark);
    }

    PangoContext* context;
    int built = 0;
    LayoutCache cache;
};

TEST(GdiLayoutCache, SeenTextAndMarkIsAHitElseBuilt) {
    CountingCache c(1 << 20);
    PangoLayout* first = c.get(u"64 bytes from 127.0.0.1");
    EXPECT_EQ(c.get(u"64 bytes from 127.0.0.1"), first);
    EXPECT_EQ(c.built, 1);
    EXPECT_STREQ(pango_layout_get_text(first), "64 bytes from 127.0.0.1");
    struct Row {
        std::u16string text;
        int mark;
    } others[] = {
        {u"64 bytes from 127.0.0.2", -1}, // another text
        {u"64 bytes from 127.0.0.1", 0},  // the same text with a mark
        {u"64 bytes from 127.0.0.1", 1},  // another mark
        {u"64 bytes from 127.0.0.", -1},  // a prefix of the text
        {u"", -1},
    };
    for (const Row& row : others) {
        int before = c.built;
        EXPECT_NE(c.get(row.text, row.mark), first);
        EXPECT_EQ(c.built, before + 1);
    }
    EXPECT_EQ(c.get(u"64 bytes from 127.0.0.1"), first);
    EXPECT_EQ(c.built, 6);
}

TEST(GdiLayoutCache, AFullCacheDropsTheLeastRecentlyUsed) {
    // Room for three one-letter layouts.
    CountingCache c(3 * LayoutCache::costOf(runOf(u"a")));
    c.get(u"a");
    c.get(u"b");
    c.get(u"c");
    c.get(u"a"); // now b is the oldest
    c.get(u"d"); // b goes
    EXPECT_EQ(c.cache.size(), 3u);
    EXPECT_EQ(c.built, 4);
    c.get(u"a");
    c.get(u"c");
    c.get(u"d");
    EXPECT_EQ(c.built, 4);
    c.get(u"b");
    EXPECT_EQ(c.built, 5);
    EXPECT_EQ(c.cache.size(), 3u);
    // A longer text takes the room of several short ones; one larger than the whole
    // budget is kept alone.
    c.get(std::u16string(40, u'x'));
    EXPECT_LE(c.cache.bytes(), 3 * LayoutCache::costOf(runOf(u"a")));
    EXPECT_LT(c.cache.size(), 3u);
    c.get(std::u16string(5000, u'y'));
    EXPECT_EQ(c.cache.size(), 1u);
    c.get(u"a");
    EXPECT_EQ(c.cache.size(), 1u);
    EXPECT_EQ(c.cache.bytes(), LayoutCache::costOf(runOf(u"a")));
}

// Cold, kept, and kept after other lines went through, a line's width is what its layout
// gives; a face keeps its own widths, so a larger one measures the same line wider.
TEST(GdiLayoutCache, KeptLineWidthsAreTheLayoutWidths) {
    LOGFONTW spec{};
    spec.lfHeight = 13;
    FontFace face(spec);
    spec.lfHeight = 20;
    FontFace larger(spec);
    const std::u16string lines[] = {
        u"",
        u"a",
        u"Reply from 127.0.0.1: bytes=32 time<1ms TTL=64",
        u"x\U0001F600y",                              // a surrogate pair
        std::u16string{u'a', char16_t(0xD800), u'b'}, // a lone surrogate
        u"tab\tx",
        std::u16string(longRunUnits + 5, u'w'), // long: measured in pieces, not kept
    };
    std::vector<int> fresh;
    for (const std::u16string& line : lines) {
        fresh.push_back(face.width(runOf(line)));
        EXPECT_EQ(face.lineWidth(line), fresh.back()) << "cold, " << line.size() << " units";
        EXPECT_EQ(face.lineWidth(line), fresh.back()) << "kept, " << line.size() << " units";
    }
    for (int i = 0; i < 300; ++i) {
        face.lineWidth(u"other " + std::u16string(static_cast<std::size_t>(i), u'i'));
    }
    for (std::size_t k = 0; k < std::size(lines); ++k) {
        EXPECT_EQ(face.lineWidth(lines[k]), fresh[k]) << "after others, line " << k;
    }
    EXPECT_GT(larger.lineWidth(lines[2]), face.lineWidth(lines[2]));
    EXPECT_EQ(larger.lineWidth(lines[2]), larger.width(runOf(lines[2])));
}

TEST(GdiLayoutCache, FullLineWidthCacheDropsLeastRecentlyUsed) {
    LineWidthCache probe(1 << 20);
    probe.put(u"a", 1);
    const std::size_t one = probe.bytes();
    LineWidthCache cache(3 * one);
    cache.put(u"a", 1);
    cache.put(u"b", 2);
    cache.put(u"c", 3);
    ASSERT_NE(cache.find(u"a"), nullptr); // now b is the oldest
    cache.put(u"d", 4);                   // b goes
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.find(u"b"), nullptr);
    for (auto [text, width] : {std::pair{u"a", 1}, std::pair{u"c", 3}, std::pair{u"d", 4}}) {
        const int* kept = cache.find(text);
        ASSERT_NE(kept, nullptr) << "width " << width;
        EXPECT_EQ(*kept, width);
    }
    // A longer line takes the room of several short ones.
    cache.put(std::u16string(40, u'x'), 9);
    EXPECT_LE(cache.bytes(), 3 * one);
    EXPECT_LT(cache.size(), 3u);
    ASSERT_NE(cache.find(std::u16string(40, u'x')), nullptr);
    EXPECT_EQ(cache.find(std::u16string(39, u'x')), nullptr);
}

// The pixels of a line drawn at the top left of a fresh image.
std::vector<COLORREF> drawnLine(HFONT font, const std::u16string& text, SIZE& extent) {
    GdiTestTarget target(200, 20);
    ScopedDc dc(&target);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 200; ++x) {
            pixels.push_back(target.at(x, y));
        }
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    return pixels;
}

TEST(GdiLayoutCache, KeptLayoutsDrawAndMeasureWhatFreshOnesDid) {
    LOGFONTW spec{};
    spec.lfHeight = 13;
    spec.lfUnderline = TRUE; // attributes are part of what is kept
    HFONT font = CreateFontIndirectW(&spec);
    const std::u16string line = u"Reply from 127.0.0.1: bytes=32 time<1ms TTL=64";
    SIZE firstExtent{}, keptExtent{}, afterExtent{};
    std::vector<COLORREF> first = drawnLine(font, line, firstExtent);
    std::vector<COLORREF> kept = drawnLine(font, line, keptExtent);
    // Enough other lines through the same face to push the first one out.
    for (int i = 0; i < 500; ++i) {
        std::u16string other = u"line " + std::u16string(1, char16_t(u'A' + i % 26)) +
                               std::u16string(static_cast<std::size_t>(i / 26), u'x');
        SIZE ignored{};
        drawnLine(font, other, ignored);
    }
    std::vector<COLORREF> after = drawnLine(font, line, afterExtent);
    EXPECT_GT(firstExtent.cx, 100);
    EXPECT_EQ(keptExtent.cx, firstExtent.cx);
    EXPECT_EQ(afterExtent.cx, firstExtent.cx);
    EXPECT_EQ(keptExtent.cy, firstExtent.cy);
    EXPECT_TRUE(kept == first);
    EXPECT_TRUE(after == first);
    EXPECT_NE(std::count(first.begin(), first.end(), RGB(255, 255, 255)), long(first.size()));
    DeleteObject(font);
}

// A line long enough to be cut into pieces, of words that no kerning joins across a space.
std::u16string longLine() {
    std::u16string line;
    for (int i = 0; line.size() < 3 * longRunUnits; ++i) {
        line += u"reply " + std::u16string(1, char16_t(u'a' + i % 26)) + u"bc=" +
                std::u16string(1, char16_t(u'2' + i % 7)) + u" ";
    }
    return line;
}

TEST(GdiLayoutCache, LongLineMeasuresAndDrawsAsItsPieces) {
    std::u16string line = longLine();
    std::vector<std::size_t> starts = pieceStarts(runOf(line));
    ASSERT_GT(starts.size(), 2u);
    for (std::size_t k = 1; k < starts.size(); ++k) {
        EXPECT_LE(starts[k] - starts[k - 1], longRunUnits);
        EXPECT_GT(starts[k], starts[k - 1]);
    }
    // The cuts depend on the text around them: after an edit near the start the later
    // pieces are the same texts as before.
    std::u16string edited = u"x" + line;
    std::vector<std::size_t> after = pieceStarts(runOf(edited));
    EXPECT_EQ(after.back(), starts.back() + 1);

    LOGFONTW spec{};
    spec.lfHeight = 13;
    HFONT font = CreateFontIndirectW(&spec);
    GdiTestTarget target(200, 20);
    ScopedDc dc(&target);
    SelectObject(dc, font);
    std::vector<int> widths(line.size());
    SIZE whole{};
    GetTextExtentExPointW(dc, line.c_str(), static_cast<int>(line.size()), 0, nullptr,
                          widths.data(), &whole);
    EXPECT_EQ(whole.cx, widths.back());
    // The first cut: the prefix before it is a short line, measured and drawn whole.
    std::size_t cut = starts[1];
    SIZE before{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(cut), &before);
    EXPECT_EQ(widths[cut - 1], before.cx);
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));

    // Drawn so that the cut lies in the middle of the target, the long line shows what a
    // short line around the cut shows.
    auto drawn = [&](const std::u16string& text, int x) {
        target.fill(RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, x, 2, text.c_str(), static_cast<int>(text.size()));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 20; ++y) {
            for (int px = 0; px < 200; ++px) {
                pixels.push_back(target.at(px, y));
            }
        }
        return pixels;
    };
    int x = 100 - before.cx;
    std::vector<COLORREF> pieced = drawn(line, x);
    std::vector<COLORREF> reference = drawn(line.substr(0, cut + 40), x);
    EXPECT_TRUE(pieced == reference);
    EXPECT_NE(std::count(pieced.begin(), pieced.end(), RGB(255, 255, 255)), long(pieced.size()));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

} // namespace

namespace {

// What the loop prepares when it first goes idle: of the fonts it is given, those a
// control has measured with but that have drawn nothing yet, each once; a font nothing
// has used stays unsized, and a font it is not given is left alone. Input that comes
// meanwhile stops it after a face, and the next call goes on.
TEST(GdiLayoutCache, IdlePreparesMeasuredFonts) {
    auto fontOf = [](LONG height) {
        LOGFONTW spec{};
        spec.lfHeight = height;
        return CreateFontIndirectW(&spec);
    };
    HFONT measured = fontOf(21), alsoMeasured = fontOf(24), notGiven = fontOf(25),
          drawn = fontOf(22), unused = fontOf(23);
    GdiTestTarget target(60, 30);
    ScopedDc dc(&target);
    SIZE size{};
    for (HFONT font : {measured, alsoMeasured, notGiven}) {
        SelectObject(dc, font);
        GetTextExtentPoint32W(dc, u"64", 2, &size);
    }
    SelectObject(dc, drawn);
    TextOutW(dc, 0, 0, u"64", 2);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    std::size_t sized = FontFace::facesSized();
    const HFONT given[] = {measured, drawn, unused, alsoMeasured, measured,
                           static_cast<HFONT>(GetStockObject(WHITE_BRUSH)), nullptr};
    int looks = 0;
    auto inputCame = [&looks] {
        ++looks;
        return true;
    };
    EXPECT_EQ(prepareFontsForDrawing(given, 1, inputCame), 1u) << "stopped after one face";
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(prepareFontsForDrawing(given, 1, inputCame), 1u) << "the face left";
    EXPECT_EQ(prepareFontsForDrawing(given, 2), 0u) << "a prepared face has drawn";
    EXPECT_EQ(FontFace::facesSized(), sized) << "the unused font is still not sized";
    const HFONT later[] = {notGiven};
    EXPECT_EQ(prepareFontsForDrawing(later, 1), 1u) << "the font not given was left alone";
    for (HFONT font : {measured, alsoMeasured, notGiven, drawn, unused}) {
        DeleteObject(font);
    }
}

} // namespace

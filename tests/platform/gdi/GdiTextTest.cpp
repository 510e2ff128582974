// Fonts and text: the face table, cell heights and extents against the LOGFONTW asked
// for, prefix marks, DrawTextW's lines and boxes, backgrounds, colours and the recorder.
#include "GdiTestTarget.h"

#include "platform/gdi/FaceMapping.h"
#include "platform/gdi/TextBlock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// GdiTestTarget fills its image with this colour when it is made, so a pixel that differs from it
// has been drawn on by the test.
constexpr COLORREF white = RGB(255, 255, 255);

// Copies the face up to its terminator and at most LF_FACESIZE - 1 units, so the zeroed struct
// always leaves lfFaceName terminated. Every other field stays zero; callers that need a width,
// slant or line set it on the returned struct.
LOGFONTW fontOf(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

// A context with a font of its own, deleted at the end.
struct FontDc {
    // dc is declared before font, so the context exists before the font is selected into it, and
    // it is released after the destructor body has run.
    FontDc(GdiTestTarget& target, const LOGFONTW& spec)
        : dc(&target), font(CreateFontIndirectW(&spec)) {
        SelectObject(dc, font);
    }
    ~FontDc() {
        // GDI does not allow a font to be deleted while a context has it selected, so a stock font
        // takes its place first.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    // The count of -1 has the call find the terminator itself, so the text must be
    // zero-terminated.
    SIZE extent(const char16_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, -1, &size);
        return size;
    }
    TEXTMETRICW metrics() {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        return tm;
    }
    ScopedDc dc;
    HFONT font;
};

// The rows cover a match that ignores case (arial), a family that maps to itself (DejaVu Serif)
// and an unknown face, which falls back to Liberation Sans.
TEST(GdiFaces, HandheldFacesMapToInstalledStandIns) {
    struct Row {
        const char16_t* face;
        const char* family;
    } rows[] = {
        {u"Arial", "Liberation Sans"},
        {u"arial", "Liberation Sans"},
        {u"Times New Roman", "Liberation Serif"},
        {u"MS Sans Serif", "Liberation Sans"},
        {u"Courier New", "Liberation Mono"},
        {u"Tahoma", "DejaVu Sans"},
        {u"DejaVu Serif", "DejaVu Serif"},
        {u"No Such Face 123", "Liberation Sans"},
        {u"", "Liberation Sans"},
    };
    for (const Row& row : rows) {
        std::u16string face = row.face;
        EXPECT_EQ(FaceMapping::familyFor(face), row.family)
            << std::string(face.begin(), face.end());
    }
}

TEST(GdiText, CellHeightMatchesAPositiveLfHeight) {
    GdiTestTarget target(8, 8);
    for (const char16_t* face : {u"Arial", u"Times New Roman", u"MS Sans Serif"}) {
        for (LONG height : {8, 11, 14, 16, 20, 32}) {
            FontDc font(target, fontOf(face, height));
            TEXTMETRICW tm = font.metrics();
            // Rounding a scalable face to pixels may miss the height asked for by one. The checks
            // below are exact, because the height, its ascent and descent, and the extent of a
            // line must agree with one another.
            EXPECT_NEAR(tm.tmHeight, height, 1) << height;
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            EXPECT_EQ(font.extent(u"Hg").cy, tm.tmHeight);
            EXPECT_GT(tm.tmAveCharWidth, 0);
            EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        }
    }
}

TEST(GdiText, NegativeHeightIsCharHeightZeroADefault) {
    GdiTestTarget target(8, 8);
    FontDc character(target, fontOf(u"Arial", -20));
    TEXTMETRICW tm = character.metrics();
    // A negative lfHeight asks for the character height, which is the cell without its internal
    // leading, so -20 is compared after the leading is taken off.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1);
    EXPECT_GT(tm.tmHeight, 20) << "the cell is taller than the character";
    FontDc zero(target, fontOf(u"Arial", 0));
    EXPECT_GT(zero.metrics().tmHeight, 8);
    EXPECT_LT(zero.metrics().tmHeight, 20);
    // This is the lowest 32-bit value, and its magnitude does not fit in a LONG. Simply negating
    // it to get a size would overflow.
    FontDc absurd(target, fontOf(u"Arial", -2147483647 - 1));
    EXPECT_GT(absurd.metrics().tmHeight, 0) << "an impossible height still makes a font";
}

TEST(GdiText, ExtentsGrowWithHeightBoldAndLength) {
    GdiTestTarget target(8, 8);
    FontDc small(target, fontOf(u"Arial", 12));
    FontDc large(target, fontOf(u"Arial", 24));
    FontDc bold(target, fontOf(u"Arial", 12, FW_BOLD));
    const char16_t* text = u"Ping 127.0.0.1";
    // Doubling the height should about double the width. Asking only for more than one and a half
    // times leaves room for advances rounded to whole pixels.
    EXPECT_GT(large.extent(text).cx, small.extent(text).cx * 3 / 2);
    EXPECT_GT(bold.extent(text).cx, small.extent(text).cx);
    EXPECT_GT(small.extent(u"WWWW").cx, small.extent(u"WW").cx);
    EXPECT_EQ(small.extent(u"").cx, 0);
}

TEST(GdiText, LfWidthSqueezesTheFaceTowardsTheAverageAskedFor) {
    GdiTestTarget target(8, 8);
    FontDc natural(target, fontOf(u"Arial", 14));
    LOGFONTW narrowSpec = fontOf(u"Arial", 14);
    // A zero lfWidth, as in the natural font, keeps the face's own proportions. A width of 4
    // narrows the glyphs sideways only, so the height must come out the same for both fonts.
    narrowSpec.lfWidth = 4;
    FontDc narrow(target, narrowSpec);
    EXPECT_NEAR(narrow.metrics().tmAveCharWidth, 4, 1);
    EXPECT_LT(narrow.extent(u"abcdef").cx, natural.extent(u"abcdef").cx);
    EXPECT_EQ(narrow.metrics().tmHeight, natural.metrics().tmHeight);
}

// The widest character comes from the face's tables, not from laying text out, and is
// still the widest printable ASCII character as measured and drawn, each on its own, in
// every face, size, squeeze, weight and slant. Liberation Sans at 33 pixels puts
// '@' half a pixel from a rounding step, where pango's rounding has to be followed.
TEST(GdiText, WidestCharIsWidestAscii) {
    GdiTestTarget target(8, 8);
    struct Row {
        const char16_t* face;
        LONG widthPer13; // lfWidth for a 13-pixel font, scaled with the height; 0 for none
        LONG weight;
        bool italic;
    } rows[] = {
        {u"Arial", 0, FW_NORMAL, false},       {u"Arial", 0, FW_BOLD, false},
        {u"Arial", 0, FW_NORMAL, true},        {u"MS Sans Serif", 4, FW_NORMAL, false},
        {u"MS Sans Serif", 7, FW_BOLD, false}, {u"Times New Roman", 0, FW_NORMAL, true},
        {u"Courier New", 5, FW_NORMAL, false}, {u"Tahoma", 0, FW_NORMAL, false},
        {u"Arial", 13, FW_NORMAL, false},
    };
    for (const Row& row : rows) {
        // Negative heights size the character and positive ones the cell, so both ways of arriving
        // at a font size are covered.
        for (LONG height : {-9, -11, -13, -33, 8, 11, 13, 14, 16, 20, 27, 40}) {
            LOGFONTW spec = fontOf(row.face, height, row.weight);
            // For example, 4 at height -33 gives 4 * 33 / 13 + 1 = 11, and at height 8 it gives 2
            // + 1 = 3. The absolute value keeps the width positive for character heights.
            spec.lfWidth = row.widthPer13 > 0 ? row.widthPer13 * std::abs(height) / 13 + 1 : 0;
            spec.lfItalic = row.italic;
            FontDc font(target, spec);
            int widest = 0;
            // Each character is measured as a string of its own, so no neighbour can change its
            // advance. The range runs from the space to '~', 0x7E.
            for (char16_t c = 0x20; c < 0x7F; ++c) {
                char16_t one[2] = {c, 0};
                widest = std::max<int>(widest, font.extent(one).cx);
            }
            std::u16string face = row.face;
            EXPECT_EQ(font.metrics().tmMaxCharWidth, widest)
                << std::string(face.begin(), face.end()) << " height " << height << " width "
                << spec.lfWidth << " weight " << row.weight << " italic " << row.italic;
        }
    }
}

// Sizing a font lays nothing out, so a process may fork before any text is measured.
// The child has none of the parent's threads, and must not wait for one to finish
// setting fonts up. Run in a fresh process, so no earlier test has laid text out.
int measureInAForkedChild() {
    GdiTestTarget target(8, 8);
    FontDc sized(target, fontOf(u"Arial", 14));
    // Reading the metrics is what makes the font get sized before the fork; creating and selecting
    // it alone would not show that. The return values tell failures apart: 2 for no metrics, 3 for
    // a failed fork, 4 for a child ended by a signal, 5 for one that hangs, and 1 for a child that
    // measured no width.
    if (sized.metrics().tmHeight <= 0) {
        return 2;
    }
    pid_t child = fork();
    if (child < 0) {
        return 3;
    }
    if (child == 0) {
        // The height differs from the parent's 14, so the child has to size a font itself as well
        // as lay out text.
        FontDc other(target, fontOf(u"Arial", 15));
        // _exit ends the child without running the exit handlers and stream flushes it inherited
        // from the parent.
        _exit(other.extent(u"Ping").cx > 0 ? 0 : 1);
    }
    // Polling with WNOHANG lets the parent give up on a stuck child, where a blocking wait would
    // hang the test run: 1000 tries of 10 ms each make ten seconds.
    for (int tries = 0; tries < 1000; ++tries) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
        }
        usleep(10000);
    }
    // The second wait collects the killed child so that it does not linger as a zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 5; // still waiting after ten seconds
}

TEST(GdiText, AChildForkedAfterAFontIsSizedCanMeasureText) {
    // In this style googletest starts the test binary again for the statement instead of merely
    // forking, which gives the fresh process that the helper needs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(measureInAForkedChild()), testing::ExitedWithCode(0), "");
}

TEST(GdiText, PrefixExtentsRiseAndCountWhatFits) {
    GdiTestTarget target(8, 8);
    FontDc font(target, fontOf(u"Arial", 14));
    const char16_t* text = u"host.example";
    INT widths[12] = {};
    INT fit = -1;
    SIZE size{};
    // The limit of 30 pixels affects only fit. The widths are still filled for all 12 units, and
    // size covers the whole text.
    ASSERT_TRUE(GetTextExtentExPointW(font.dc, text, 12, 30, &fit, widths, &size));
    for (int i = 1; i < 12; ++i) {
        EXPECT_GE(widths[i], widths[i - 1]);
    }
    EXPECT_EQ(widths[11], size.cx);
    EXPECT_EQ(size.cx, font.extent(text).cx);
    // fit is a count, so widths[fit - 1] belongs to the last unit that fits and widths[fit] to the
    // first that does not. The text must be wider than the limit, or widths[fit] would lie past
    // the array.
    ASSERT_GT(fit, 0);
    EXPECT_LE(widths[fit - 1], 30);
    EXPECT_GT(widths[fit], 30);
    // A surrogate pair counts as two units with one width.
    INT pair[4] = {};
    // The units are a, the two halves of the pair, and b, so the pair takes indexes 1 and 2.
    ASSERT_TRUE(GetTextExtentExPointW(font.dc, u"a\U0001F600b", 4, 0, nullptr, pair, nullptr));
    EXPECT_EQ(pair[1], pair[2]);
}

TEST(GdiText, TextIsDrawnInsideItsCellInTheTextColour) {
    GdiTestTarget target(80, 40);
    FontDc font(target, fontOf(u"Arial", 20));
    SetBkMode(font.dc, TRANSPARENT);
    SetTextColor(font.dc, RGB(0, 0, 255));
    EXPECT_TRUE(TextOutW(font.dc, 10, 5, u"\u00c9gy|", -1));
    RECT ink = target.inkBox(white);
    SIZE size = font.extent(u"\u00c9gy|");
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
    EXPECT_GT(ink.bottom - ink.top, size.cy * 3 / 4) << "accent to descender fills the cell";
    // One pixel of slack on either side allows for smoothed edges that spill past the advance.
    EXPECT_GE(ink.left, 9);
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    // Smoothed edges blend the text colour with white, so pure blue appears only where a glyph
    // covers a whole pixel. One such pixel is enough.
    bool blue = false;
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            blue = blue || target.at(x, y) == RGB(0, 0, 255);
        }
    }
    EXPECT_TRUE(blue);
    ASSERT_FALSE(target.drawn.empty());
    EXPECT_LE(target.drawn.back().left, ink.left);
    EXPECT_GE(target.drawn.back().right, ink.right);
}

// The ink rows of a text drawn in a style, to compare styles with plain text.
std::vector<int> inkRows(const LOGFONTW& spec) {
    GdiTestTarget target(120, 30);
    FontDc font(target, spec);
    SetBkMode(font.dc, TRANSPARENT);
    // None of these letters goes below the baseline, which leaves the rows there free for an
    // underline to stand out.
    TextOutW(font.dc, 2, 2, u"ammo", 4);
    std::vector<int> rows(30, 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            rows[y] += target.at(x, y) != white;
        }
    }
    return rows;
}

TEST(GdiText, UnderlineStrikeOutAndItalicShowInThePixels) {
    LOGFONTW plain = fontOf(u"Arial", 20);
    std::vector<int> base = inkRows(plain);
    // Finds the largest ink count among rows from up to, but not including, to. A line across the
    // text shows up as one long row.
    auto longestRow = [&](const std::vector<int>& rows, int from, int to) {
        int best = 0;
        for (int y = from; y < to; ++y) {
            best = std::max(best, rows[y]);
        }
        return best;
    };
    TEXTMETRICW tm{};
    {
        GdiTestTarget target(4, 4);
        FontDc font(target, plain);
        tm = font.metrics();
    }
    // inkRows draws at y = 2, so the ascent is counted from there.
    int baseline = 2 + tm.tmAscent;
    LOGFONTW under = plain;
    under.lfUnderline = 1;
    std::vector<int> underlined = inkRows(under);
    EXPECT_GT(longestRow(underlined, baseline, 30), longestRow(base, baseline, 30) + 20)
        << "a line below the baseline";
    LOGFONTW struck = plain;
    struck.lfStrikeOut = 1;
    std::vector<int> strikeRows = inkRows(struck);
    EXPECT_GT(longestRow(strikeRows, 2, baseline), longestRow(base, 2, baseline))
        << "a line across";
    LOGFONTW italic = plain;
    italic.lfItalic = 1;
    // A slant adds no long row to look for, so it is enough that the row counts change.
    EXPECT_NE(inkRows(italic), base);
}

TEST(GdiText, OpaqueModeFillsTheCellWithTheBackgroundColour) {
    GdiTestTarget target(60, 30);
    FontDc font(target, fontOf(u"Arial", 16));
    SetBkColor(font.dc, RGB(0, 128, 0));
    EXPECT_EQ(GetBkMode(font.dc), OPAQUE);
    TextOutW(font.dc, 2, 3, u"ab", 2);
    SIZE size = font.extent(u"ab");
    EXPECT_EQ(target.at(2, 3), RGB(0, 128, 0));
    // The filled cell excludes its right and bottom edges: its last column is 2 + cx - 1, and
    // column 2 + cx is still white.
    EXPECT_EQ(target.at(2 + size.cx - 1, 3 + size.cy - 1), RGB(0, 128, 0));
    EXPECT_EQ(target.at(2 + size.cx, 3), white);
    RECT box{30, 0, 60, 30};
    // With no text at all, the fill must come from the rectangle alone. Its right and bottom edges
    // of 60 and 30 are exclusive, so (59, 29) is its last pixel.
    ExtTextOutW(font.dc, 30, 0, ETO_OPAQUE | ETO_CLIPPED, &box, nullptr, 0, nullptr);
    EXPECT_EQ(target.at(59, 29), RGB(0, 128, 0)) << "ETO_OPAQUE fills the box";
}

TEST(GdiText, ClippedTextStaysInItsBox) {
    GdiTestTarget target(80, 30);
    FontDc font(target, fontOf(u"Arial", 18));
    SetBkMode(font.dc, TRANSPARENT);
    RECT box{0, 0, 12, 30};
    ExtTextOutW(font.dc, 0, 0, ETO_CLIPPED, &box, u"WWWWWW", 6, nullptr);
    RECT ink = target.inkBox(white);
    // inkBox returns an empty box at zero when nothing was drawn, which would pass the next check
    // by itself.
    EXPECT_GT(ink.right, 0);
    EXPECT_LE(ink.right, 12);
}

TEST(GdiText, PrefixMarksAreTakenOut) {
    struct Row {
        const char16_t* in;
        const char16_t* out;
        int mark;
    } rows[] = {{u"&Ping", u"Ping", 0}, {u"Pi&ng", u"Ping", 2}, {u"a&&b", u"a&b", -1},
                {u"end&", u"end", -1},  {u"", u"", -1},         {u"&&&x", u"&x", 1}};
    for (const Row& row : rows) {
        // mark is the index in the stripped text of the marked character, or -1 for none. Starting
        // at 99 shows that it is set in either case. In "&&&x" the first two make a literal '&'
        // and the third marks x, now at index 1.
        int mark = 99;
        EXPECT_EQ(TextBlock::stripPrefix(row.in, mark), std::u16string(row.out));
        EXPECT_EQ(mark, row.mark);
    }
}

TEST(GdiText, DrawTextBreaksWordsAlignsAndMeasures) {
    GdiTestTarget target(120, 80);
    FontDc font(target, fontOf(u"Arial", 14));
    std::vector<DrawnText> seen;
    // The hook refers to the local vector, so it is taken off again before the vector goes away.
    setDrawnTextHook([&](const DrawnText& t) { seen.push_back(t); });
    RECT box{0, 0, 60, 80};
    int height = DrawTextW(font.dc, u"one two three four", -1, &box, DT_WORDBREAK | DT_CENTER);
    setDrawnTextHook({});
    TEXTMETRICW tm = font.metrics();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(height, static_cast<int>(seen.size()) * tm.tmHeight);
    // The space at the break belongs to neither line; left in, it would widen the line and shift
    // its centred position.
    EXPECT_EQ(seen[0].text, u"one two");
    EXPECT_EQ(seen[1].position.y, tm.tmHeight);
    SIZE first = font.extent(u"one two");
    EXPECT_EQ(seen[0].position.x, (60 - first.cx) / 2);
    EXPECT_EQ(seen[0].dc, font.dc.dc);
    EXPECT_EQ(seen[0].target, &target);

    // DT_CALCRECT keeps left and top and writes right and bottom from the measured text. Without
    // DT_WORDBREAK only the newline splits it, so the width is that of the longer line, "line
    // two".
    RECT calc{5, 5, 0, 0};
    int calcHeight = DrawTextW(font.dc, u"&Ping\nline two", -1, &calc, DT_CALCRECT);
    EXPECT_EQ(calcHeight, 2 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, 5 + 2 * tm.tmHeight);
    EXPECT_EQ(calc.right, 5 + font.extent(u"line two").cx);
}

TEST(GdiText, DrawTextPlacesASingleLineAndCutsItWithAnEllipsis) {
    GdiTestTarget target(100, 40);
    FontDc font(target, fontOf(u"Arial", 14));
    std::vector<DrawnText> seen;
    setDrawnTextHook([&](const DrawnText& t) { seen.push_back(t); });
    RECT box{0, 0, 100, 40};
    DrawTextW(font.dc, u"Ping", -1, &box, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
    RECT narrow{0, 0, 40, 20};
    DrawTextW(font.dc, u"a very long host name", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    setDrawnTextHook({});
    // Each single-line call is recorded once, so seen[0] is the right-aligned text and seen[1] the
    // shortened one.
    ASSERT_EQ(seen.size(), 2u);
    TEXTMETRICW tm = font.metrics();
    EXPECT_EQ(seen[0].position.x, 100 - font.extent(u"Ping").cx);
    EXPECT_EQ(seen[0].position.y, (40 - tm.tmHeight) / 2);
    ASSERT_GE(seen[1].text.size(), 3u);
    EXPECT_EQ(seen[1].text.substr(seen[1].text.size() - 3), u"...");
    // The dots count towards the width: the text is cut until what is left and the ellipsis
    // together fit in 40 pixels.
    EXPECT_LE(font.extent(seen[1].text.c_str()).cx, 40);
}

TEST(GdiText, DrawTextClipsToItsRectangleUnlessTold) {
    GdiTestTarget target(100, 40);
    FontDc font(target, fontOf(u"Arial", 16));
    SetBkMode(font.dc, TRANSPARENT);
    RECT box{0, 0, 10, 40};
    // The clipped call has to come first, because ink stays in the image and the second check
    // needs ink past column 10 that only DT_NOCLIP lets through.
    DrawTextW(font.dc, u"WWWW", -1, &box, DT_SINGLELINE);
    EXPECT_LE(target.inkBox(white).right, 10);
    DrawTextW(font.dc, u"WWWW", -1, &box, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(target.inkBox(white).right, 10);
}

} // namespace

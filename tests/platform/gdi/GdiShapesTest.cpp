// Rectangles, lines, polygons and pixels through a context: exact pixels, the target's
// clip and origin, the context's own clips, saving and what is reported as drawn.
#include "GdiTestTarget.h"

#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// Owns a solid brush for the length of a test. It must not be copied, since both copies would
// delete the same handle. Tests declare it after their ScopedDc, so it is destroyed first, in some
// of them while still selected.
struct Brush {
    explicit Brush(COLORREF colour) : handle(CreateSolidBrush(colour)) {}
    ~Brush() { DeleteObject(handle); }
    HBRUSH handle;
};

// The box of pixels in colour (image coordinates).
RECT boxOf(GdiTestTarget& target, COLORREF colour) {
    // The start values are an empty box turned inside out: the first match replaces all four
    // sides. 1000 is larger than any image these tests make, and a right side still at -1 means
    // that no pixel matched. Right and bottom are exclusive, so a single pixel at (4, 4) gives {4,
    // 4, 5, 5}.
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < cairo_image_surface_get_height(target.surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(target.surface); ++x) {
            if (target.at(x, y) == colour) {
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                       std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
    }
    // No match gives the zero rectangle, which is also what the clip cases expect when nothing is
    // visible.
    return box.right < 0 ? RECT{0, 0, 0, 0} : box;
}

void expectRect(const RECT& got, const RECT& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

// One fill and the clips around it. Context coordinates become image coordinates by adding the
// origin.
struct ClipCase {
    const char* name;
    POINT origin;
    // In image coordinates, so the origin does not move it. It may reach beyond the image, which
    // then limits the fill itself.
    RECT targetClip;
    // When false, the context gets no clip of its own and extraClip is ignored.
    bool extra;
    RECT extraClip; // context coordinates
    RECT fill;      // context coordinates
    RECT expected;  // image coordinates
};

class GdiFillClip : public testing::TestWithParam<ClipCase> {};

// Checks a fill in three ways: the box of red pixels, that the box has no holes, and the rectangle
// reported to the target.
TEST_P(GdiFillClip, FillCoversTheVisible) {
    const ClipCase& c = GetParam();
    GdiTestTarget target(40, 30);
    target.origin = c.origin;
    target.clip = c.targetClip;
    ScopedDc dc(&target);
    if (c.extra) {
        setDeviceContextClip(dc, &c.extraClip);
    }
    Brush brush(red);
    // A fill that is clipped away completely still counts as a success; the "outside" case depends
    // on this.
    EXPECT_NE(FillRect(dc, &c.fill, brush.handle), 0);
    expectRect(boxOf(target, red), c.expected);
    RECT filled = boxOf(target, red);
    int count = 0;
    for (int y = filled.top; y < filled.bottom; ++y) {
        for (int x = filled.left; x < filled.right; ++x) {
            count += target.at(x, y) == red;
        }
    }
    // The box alone would not notice gaps, so the red pixels in it must be as many as its area.
    // For an empty box both sides are 0.
    EXPECT_EQ(count, (filled.right - filled.left) * (filled.bottom - filled.top)) << "solid";
    // The target is told of one rectangle, already clipped and in image coordinates, or of none
    // when nothing was visible.
    if (c.expected.right > c.expected.left) {
        ASSERT_EQ(target.drawn.size(), 1u);
        expectRect(target.drawn[0], c.expected);
    } else {
        EXPECT_TRUE(target.drawn.empty());
    }
}

// The expected box is the fill moved by the origin and cut by both clips and the image. In
// "extraClip" the clip {2, 2, 5, 6} moves by (10, 10) to {12, 12, 15, 16}. In "surfaceEdge" the
// fill reaches (80, 70) and is cut at the image's 40 by 30. "invertedRect" has its sides swapped
// into order, and "hugeRect" has a width that does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, GdiFillClip,
    testing::Values(
        ClipCase{"plain", {0, 0}, {0, 0, 40, 30}, false, {}, {2, 3, 10, 8}, {2, 3, 10, 8}},
        ClipCase{"origin", {5, 4}, {0, 0, 40, 30}, false, {}, {0, 0, 3, 2}, {5, 4, 8, 6}},
        ClipCase{"targetClip", {0, 0}, {4, 4, 12, 12}, false, {}, {0, 0, 20, 20}, {4, 4, 12, 12}},
        ClipCase{
            "surfaceEdge", {30, 20}, {0, 0, 100, 100}, false, {}, {0, 0, 50, 50}, {30, 20, 40, 30}},
        ClipCase{"extraClip",
                 {10, 10},
                 {0, 0, 40, 30},
                 true,
                 {2, 2, 5, 6},
                 {0, 0, 30, 30},
                 {12, 12, 15, 16}},
        ClipCase{
            "bothClips", {0, 0}, {0, 0, 8, 8}, true, {4, 4, 20, 20}, {0, 0, 30, 30}, {4, 4, 8, 8}},
        ClipCase{"invertedRect", {0, 0}, {0, 0, 40, 30}, false, {}, {10, 8, 2, 3}, {2, 3, 10, 8}},
        ClipCase{"hugeRect",
                 {0, 0},
                 {0, 0, 40, 30},
                 false,
                 {},
                 {-2147483647 - 1, -5, 2147483647, 2},
                 {0, 0, 40, 2}},
        ClipCase{"outside", {0, 0}, {0, 0, 40, 30}, false, {}, {50, 50, 60, 60}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

// Changes the target between calls on one context. The origin and the hidden state must be read at
// each call, not kept from when the context was made.
TEST(GdiShapes, ContextFollowsItsTargetAtEveryCall) {
    GdiTestTarget target(20, 20);
    ScopedDc dc(&target);
    Brush brush(red);
    RECT unit{0, 0, 1, 1};
    target.origin = {3, 3};
    FillRect(dc, &unit, brush.handle);
    target.origin = {7, 9};
    FillRect(dc, &unit, brush.handle);
    EXPECT_EQ(target.at(3, 3), red);
    EXPECT_EQ(target.at(7, 9), red);
    target.hidden = true;
    target.drawn.clear();
    RECT all{0, 0, 20, 20};
    EXPECT_NE(FillRect(dc, &all, brush.handle), 0) << "no image is not a failure";
    EXPECT_TRUE(target.drawn.empty());
    target.hidden = false;
    // Still white, so the fill made while the target was hidden did not reach the image.
    EXPECT_EQ(target.at(0, 0), white);
}

TEST(GdiShapes, IntersectExcludeAndSaveRestoreTheClip) {
    GdiTestTarget target(20, 20);
    ScopedDc dc(&target);
    Brush brush(red);
    RECT all{0, 0, 20, 20};
    // SaveDC returns the level it saved, counted from 1.
    int depth = SaveDC(dc);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(IntersectClipRect(dc, 2, 2, 10, 10), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
    RECT box{};
    // The clip box is the bounding box of the region, so the hole does not show in it, only in the
    // returned kind.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    expectRect(box, {2, 2, 10, 10});
    FillRect(dc, &all, brush.handle);
    expectRect(boxOf(target, red), {2, 2, 10, 10});
    // The excluded rectangle ends before 6, so 4 and 5 lie in the hole and 6 is painted again.
    EXPECT_EQ(target.at(4, 4), white);
    EXPECT_EQ(target.at(5, 5), white);
    EXPECT_EQ(target.at(6, 6), red);
    // A negative level counts back from the newest save, so -1 undoes both clip calls above at
    // once.
    EXPECT_TRUE(RestoreDC(dc, -1));
    FillRect(dc, &all, brush.handle);
    EXPECT_EQ(target.at(19, 19), red);
    EXPECT_EQ(target.at(5, 5), red);
    // Left and right are equal, so the intersection is empty, which is a valid result and not an
    // error.
    EXPECT_EQ(IntersectClipRect(dc, 5, 5, 5, 9), NULLREGION);
}

TEST(GdiShapes, SaveDcRestoresColoursModesAndObjects) {
    GdiTestTarget target(4, 4);
    ScopedDc dc(&target);
    Brush brush(red);
    SetTextColor(dc, blue);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, red);
    SetBkMode(dc, OPAQUE);
    HGDIOBJ old = SelectObject(dc, brush.handle);
    // A second save on top, so that the restore below has to pass over a level.
    EXPECT_EQ(SaveDC(dc), 2);
    // A positive number is the level itself: this goes back to the state of the first save and
    // drops the second with it.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), blue);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // SelectObject returns what was selected before, so getting the old brush back proves that the
    // restore had already put it there.
    EXPECT_EQ(SelectObject(dc, old), old) << "the brush came back too";
    EXPECT_FALSE(RestoreDC(dc, 1)) << "restoring dropped that save";
}

TEST(GdiShapes, SystemColourBrushesAndFrames) {
    GdiTestTarget target(10, 10);
    ScopedDc dc(&target);
    RECT r{1, 1, 9, 9};
    // A system colour can stand in for a brush as its index plus one; the one keeps index 0 from
    // looking like a null handle.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(target.at(5, 5), GetSysColor(COLOR_BTNFACE));
    // The frame is one pixel wide and lies inside the rectangle. With right and bottom at 9 its
    // last pixel is (8, 8), while (2, 2) keeps the fill and (9, 9) is never touched.
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    EXPECT_EQ(target.at(1, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(target.at(8, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(target.at(2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(target.at(9, 9), white);
    // The null brush makes the call succeed without painting.
    EXPECT_NE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_EQ(target.at(5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiShapes, LinesStopBeforeTheirEndAndFollowThePenStyle) {
    GdiTestTarget target(20, 20);
    ScopedDc dc(&target);
    POINT previous{};
    MoveToEx(dc, 2, 3, nullptr);
    EXPECT_TRUE(LineTo(dc, 10, 3));
    // The end point is left out: from 2 to 10 the pixels are 2 to 9, so the exclusive right side
    // is 10.
    expectRect(boxOf(target, RGB(0, 0, 0)), {2, 3, 10, 4});
    MoveToEx(dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 10) << "LineTo moved the pen";
    HPEN dots = CreatePen(PS_DOT, 1, red);
    SelectObject(dc, dots);
    // The dotted pen alternates single pixels, starting with a dot at the start point: 0 is drawn,
    // 1 is not, 2 is.
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 8, 10);
    EXPECT_EQ(target.at(0, 10), red);
    EXPECT_EQ(target.at(1, 10), white);
    EXPECT_EQ(target.at(2, 10), red);
    // Goes on from the end of the last line without a MoveToEx, which would start the pattern
    // afresh. The first line used eight pixels, x 0 to 7, so the ninth, at (8, 10), is a dot
    // again.
    LineTo(dc, 8, 18);
    // The pattern carries on round the corner: y 10 is a dot, so 17 is a gap.
    EXPECT_EQ(target.at(8, 10), red);
    // The dots fall on y 10, 12, 14 and 16, so the exclusive bottom is 17.
    EXPECT_EQ(boxOf(target, red).bottom, 17);
    // With the null pen LineTo reports nothing as drawn. Selecting it also releases the dotted pen
    // before that is deleted.
    SelectObject(dc, GetStockObject(NULL_PEN));
    target.drawn.clear();
    LineTo(dc, 0, 0);
    EXPECT_TRUE(target.drawn.empty());
    DeleteObject(dots);
    // The two ends are 4000000000 apart, more than an int can hold.
    MoveToEx(dc, -2000000000, 5, nullptr);
    EXPECT_TRUE(LineTo(dc, 2000000000, 5)) << "an absurd line ends";
}

// The frame lies inside the given rectangle and takes its outermost pixels, x 2 to 9 and y 2 to 8.
// The brush gets what is left, x 3 to 8 and y 3 to 7.
TEST(GdiShapes, RectangleFramesWithThePenAndFillsWithTheBrush) {
    GdiTestTarget target(12, 12);
    ScopedDc dc(&target);
    Brush brush(red);
    SelectObject(dc, brush.handle);
    EXPECT_TRUE(Rectangle(dc, 2, 2, 10, 9));
    EXPECT_EQ(target.at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(target.at(9, 8), RGB(0, 0, 0));
    EXPECT_EQ(target.at(3, 3), red);
    EXPECT_EQ(target.at(8, 7), red);
    EXPECT_EQ(target.at(10, 9), white);
    expectRect(target.inkBox(white), {2, 2, 10, 9});
}

TEST(GdiShapes, PolygonFillsAnArrowSymmetrically) {
    GdiTestTarget target(16, 16);
    ScopedDc dc(&target);
    Brush brush(blue);
    SelectObject(dc, brush.handle);
    // Without an outline the pixels show the fill alone.
    SelectObject(dc, GetStockObject(NULL_PEN));
    POINT up[3] = {{8, 4}, {13, 9}, {3, 9}};
    EXPECT_TRUE(Polygon(dc, up, 3));
    RECT box = boxOf(target, blue);
    // If nothing was filled, the box is all zeros and this check fails.
    EXPECT_GE(box.top, 4);
    EXPECT_LE(box.bottom, 10);
    for (int y = box.top; y < box.bottom; ++y) {
        int left = 16, right = -1;
        for (int x = 0; x < 16; ++x) {
            if (target.at(x, y) == blue) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // The tip's x of 8 is the boundary between columns 7 and 8, so a column x mirrors to 15 -
        // x. A centred row from 5 to 10 adds up to 15; a row shifted by one pixel would give 14 or
        // 16 at one end.
        EXPECT_EQ(left + right, 15) << "row " << y << " is centred on the tip";
    }
    EXPECT_EQ(target.at(7, 8), blue);
}

TEST(GdiShapes, InvertAndFocusRectUndoThemselves) {
    GdiTestTarget target(12, 12);
    ScopedDc dc(&target);
    Brush brush(RGB(10, 200, 30));
    RECT inner{2, 2, 8, 8};
    FillRect(dc, &inner, brush.handle);
    RECT all{0, 0, 12, 12};
    InvertRect(dc, &all);
    EXPECT_EQ(target.at(0, 0), RGB(0, 0, 0));
    // Each channel becomes 255 minus itself: 10, 200, 30 turn into 245, 55, 225. Doing it twice
    // gives the first values back.
    EXPECT_EQ(target.at(3, 3), RGB(245, 55, 225));
    InvertRect(dc, &all);
    EXPECT_EQ(target.at(3, 3), RGB(10, 200, 30));
    RECT focus{1, 1, 11, 11};
    DrawFocusRect(dc, &focus);
    // On white an inverted pixel is black. (1, 1) adds up to 2 and is inverted, (2, 1) adds up to
    // 3 and is not, and (9, 5) is inside the outline, whose right column is 10.
    EXPECT_EQ(target.at(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(target.at(2, 1), white);
    EXPECT_EQ(target.at(9, 5), white);
    DrawFocusRect(dc, &focus);
    // A leftover of the frame would move the left side of the ink to 1.
    EXPECT_EQ(target.inkBox(white).left, 2) << "only the green square is left";
}

// The focus frame inverts exactly every pixel of its outline whose context coordinates
// add up to an even number, whatever the frame's size, the context's origin and the
// device scale (a pixel then covers scale x scale image pixels).
TEST(GdiShapes, FocusFrameDotsEveryOtherPixelOfItsOutline) {
    // The cases include frames one pixel high or wide, one of 2 by 2 that is all outline, negative
    // coordinates, and a scale of 2 with an origin that shifts the pattern.
    struct Case {
        RECT frame;
        POINT origin;
        int scale;
    } cases[] = {
        {{1, 1, 11, 11}, {0, 0}, 1}, {{2, 3, 9, 4}, {1, 0}, 1},   {{3, 1, 4, 8}, {0, 1}, 1},
        {{0, 0, 2, 2}, {0, 0}, 1},   {{-2, -1, 7, 6}, {3, 2}, 1}, {{1, 2, 10, 9}, {1, 0}, 2},
        {{3, 3, 72, 21}, {0, 0}, 1}, // a push button's
    };
    const COLORREF white = RGB(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.left << "," << c.frame.top << " scale "
                                        << c.scale << " origin " << c.origin.x);
        GdiTestTarget target(76, 24, c.scale);
        target.origin = c.origin;
        ScopedDc dc(&target);
        DrawFocusRect(dc, &c.frame);
        const RECT& f = c.frame;
        // Walks the whole image and not just the outline, so a stray pixel elsewhere is found too.
        for (int iy = 0; iy < 24 * c.scale; ++iy) {
            for (int ix = 0; ix < 76 * c.scale; ++ix) {
                // Takes an image pixel back to context coordinates: first divide by the scale,
                // then subtract the origin. At scale 2 with origin (1, 0), the image pixels (6, 4)
                // and (7, 4) both become (2, 2).
                int x = ix / c.scale - c.origin.x, y = iy / c.scale - c.origin.y;
                bool inside = x >= f.left && x < f.right && y >= f.top && y < f.bottom;
                bool edge =
                    inside && (x == f.left || x == f.right - 1 || y == f.top || y == f.bottom - 1);
                // The lowest bit tells odd from even for negative sums too: the corner (-2, -1)
                // adds up to -3, which is odd, so it stays white.
                bool dotted = edge && ((x + y) & 1) == 0;
                // The first wrong pixel ends the test, which avoids a failure for each of the many
                // pixels after it.
                ASSERT_EQ(target.at(ix, iy), dotted ? RGB(0, 0, 0) : white)
                    << "at " << x << "," << y;
            }
        }
    }
}

// Sets and reads a pixel with the target moved and clipped: (1, 1) plus the origin (2, 3) is the
// image pixel (3, 4).
TEST(GdiShapes, PixelsAreSetAndReadInContextCoordinates) {
    GdiTestTarget target(10, 10);
    target.origin = {2, 3};
    target.clip = {0, 0, 6, 6};
    ScopedDc dc(&target);
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(target.at(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
    // The point becomes (7, 8) in the image, beyond the clip that ends at 6. Read as context
    // coordinates the clip would have let it through.
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID) << "outside the target's clip";
    // Here x becomes -1, left of the image, so nothing is set and the call says so.
    EXPECT_EQ(SetPixel(dc, -3, 0, 0), CLR_INVALID);
}

} // namespace

// Brushes, pens, fonts and stock objects: their lifetime, what selecting returns, and
// that no call on a bad handle does anything but fail.
#include "GdiTestTarget.h"

#include "platform/core/CoreServices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a LOGFONTW whose unset fields stay zero. The name is copied by hand, at most LF_FACESIZE
// - 1 units of it, so a longer name is cut and the last unit keeps its zero as the terminator.
LOGFONTW fontOf(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

// Runs through the handles that DeleteObject must refuse. A stock object has to survive the
// attempt, which is why it is fetched again afterwards and compared with the handle from before.
TEST(GdiObjects, DeleteOfOddHandlesIsHarmless) {
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, GRAY_BRUSH, NULL_BRUSH, BLACK_PEN, WHITE_PEN,
                      NULL_PEN, DEFAULT_GUI_FONT, SYSTEM_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_EQ(DeleteObject(stock), FALSE) << index;
        EXPECT_EQ(GetStockObject(index), stock) << "a stock object stays the same one";
    }
    // An index that names no stock object gives null, not a neighbouring object.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
    EXPECT_EQ(DeleteObject(reinterpret_cast<HGDIOBJ>(0x1234)), FALSE);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(DeleteObject(brush), TRUE);
    // The handle was live one line earlier, so this checks that a second delete is noticed and
    // does not count as success.
    EXPECT_EQ(DeleteObject(brush), FALSE);
    // System colour brushes are shared by all their users, so deleting one is refused just as it
    // is for stock objects.
    EXPECT_EQ(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)), FALSE);
}

// Creates an equal brush straight after deleting the first, the moment when a recycled slot would
// give the same value again. If handles were reused, the stale delete of the first would destroy
// the second; the last check shows that it is still there to be deleted.
TEST(GdiObjects, HandlesAreNeverReused) {
    HBRUSH first = CreateSolidBrush(0);
    DeleteObject(first);
    HBRUSH second = CreateSolidBrush(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(DeleteObject(first), FALSE);
    EXPECT_EQ(DeleteObject(second), TRUE);
}

// A fresh context holds the white brush, the black pen and the system font. The kind of object
// selected decides which of these is replaced and returned, so one call serves all three and the
// returned handle can be selected again to put things back.
TEST(GdiObjects, SelectReturnsThePrevious) {
    GdiTestTarget target(8, 8);
    ScopedDc dc(&target);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    LOGFONTW spec = fontOf(u"Arial", 14);
    HFONT font = CreateFontIndirectW(&spec);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, oldBrush), red);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
    // Null is no object of any kind, so nothing is replaced and nothing is returned.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, red), nullptr);
    DeleteObject(red);
    // The pen is still selected at this point. A context has to bear that, as the next test checks
    // for a font and a brush.
    DeleteObject(pen);
    DeleteObject(font);
}

// Deletes a font and a brush while the context still has them selected. Later calls must not use
// the deleted objects but the defaults of a fresh context.
TEST(GdiObjects, ContextOutlivesItsObjects) {
    GdiTestTarget target(8, 8);
    ScopedDc dc(&target);
    LOGFONTW spec = fontOf(u"Arial", 20);
    HFONT font = CreateFontIndirectW(&spec);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, font);
    SelectObject(dc, brush);
    DeleteObject(font);
    DeleteObject(brush);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    // The deleted font was asked for at height 20, so a height near 16 can't come from it.
    EXPECT_NEAR(tm.tmHeight, 16, 1) << "falls back to the system font";
    EXPECT_TRUE(Rectangle(dc, 0, 0, 8, 8));
    // The pixel lies inside the one-pixel frame, so it shows the brush and not the pen. The
    // deleted brush would have left RGB(9, 9, 9) here.
    EXPECT_EQ(target.at(3, 3), RGB(255, 255, 255)) << "falls back to the white brush";
}

TEST(GdiObjects, GetObjectDescribesFontsBrushesAndPens) {
    LOGFONTW spec = fontOf(u"Times New Roman", -12, FW_BOLD);
    spec.lfItalic = 1;
    spec.lfCharSet = RUSSIAN_CHARSET;
    HFONT font = CreateFontIndirectW(&spec);
    LOGFONTW back{};
    // With no buffer the call only tells how many bytes are needed.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    // A buffer one byte too small gets nothing, not a truncated structure.
    EXPECT_EQ(GetObjectW(font, sizeof back - 1, &back), 0);
    ASSERT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONTW)));
    // Comparing raw bytes works because both structures start zeroed, so the units after the end
    // of the face name are equal too.
    EXPECT_EQ(std::memcmp(&back, &spec, sizeof spec), 0);
    DeleteObject(font);
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), 0);

    LOGBRUSH brush{};
    HBRUSH solid = CreateSolidBrush(RGB(10, 20, 30));
    ASSERT_GT(GetObjectW(solid, sizeof brush, &brush), 0);
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, RGB(10, 20, 30));
    DeleteObject(solid);
    ASSERT_GT(GetObjectW(GetStockObject(NULL_BRUSH), sizeof brush, &brush), 0);
    EXPECT_EQ(brush.lbStyle, BS_NULL);

    LOGPEN pen{};
    HPEN dotted = CreatePen(PS_DOT, 0, RGB(1, 1, 1));
    ASSERT_GT(GetObjectW(dotted, sizeof pen, &pen), 0);
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(pen.lopnWidth.x, 1) << "width 0 is one pixel";
    DeleteObject(dotted);
}

// Fills the whole name array so that no terminator is left in it. The name read back must end
// within the array, which costs it the last letter.
TEST(GdiObjects, AFaceNameWithoutTerminatorIsCutNotOverrun) {
    LOGFONTW spec{};
    spec.lfHeight = 12;
    for (WCHAR& c : spec.lfFaceName) {
        c = u'x';
    }
    HFONT font = CreateFontIndirectW(&spec);
    ASSERT_NE(font, nullptr);
    LOGFONTW back{};
    GetObjectW(font, sizeof back, &back);
    EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 1], 0);
    DeleteObject(font);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

// Every call on a null or unknown context fails quietly.
TEST(GdiObjects, CallsOnNullAndUnknownContextsDoNothing) {
    RECT r{0, 0, 4, 4};
    POINT pts[3] = {{0, 0}, {4, 0}, {2, 2}};
    SIZE size{};
    TEXTMETRICW tm{};
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    GdiTestTarget target(4, 4);
    // This handle was valid once and its target is still alive, so a call that wrongly accepted it
    // would leave a trace in the target's drawn list, checked after the loop.
    HDC released = createDeviceContext(&target);
    releaseDeviceContext(released);
    // Each call meets three kinds of bad context: null, a value that was never a handle, and one
    // already released. The value for failure differs from call to call: 0, FALSE, null, or
    // CLR_INVALID where a colour is returned, since 0 would be black.
    for (HDC dc : {HDC(nullptr), reinterpret_cast<HDC>(0x99), released}) {
        EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
        EXPECT_EQ(GetBkMode(dc), 0);
        EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
        EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
        EXPECT_EQ(FillRect(dc, &r, brush), 0);
        EXPECT_EQ(FrameRect(dc, &r, brush), 0);
        EXPECT_EQ(InvertRect(dc, &r), FALSE);
        EXPECT_EQ(Rectangle(dc, 0, 0, 4, 4), FALSE);
        EXPECT_EQ(MoveToEx(dc, 1, 1, nullptr), FALSE);
        EXPECT_EQ(LineTo(dc, 3, 3), FALSE);
        EXPECT_EQ(Polygon(dc, pts, 3), FALSE);
        EXPECT_EQ(DrawEdge(dc, &r, EDGE_RAISED, BF_RECT), FALSE);
        EXPECT_EQ(DrawFocusRect(dc, &r), FALSE);
        EXPECT_EQ(TextOutW(dc, 0, 0, u"x", 1), FALSE);
        EXPECT_EQ(ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, u"x", 1, nullptr), FALSE);
        EXPECT_EQ(DrawTextW(dc, u"x", 1, &r, DT_LEFT), 0);
        EXPECT_EQ(GetTextExtentPoint32W(dc, u"x", 1, &size), FALSE);
        EXPECT_EQ(GetTextMetricsW(dc, &tm), FALSE);
        EXPECT_EQ(SaveDC(dc), 0);
        EXPECT_EQ(RestoreDC(dc, -1), FALSE);
        EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), 0);
        EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SelectObject(dc, brush), nullptr);
        EXPECT_EQ(deviceContextTarget(dc), nullptr);
        // These two return nothing, so the check is that they come back at all. For the released
        // context the second one is a repeated release.
        setDeviceContextClip(dc, &r);
        releaseDeviceContext(dc);
    }
    EXPECT_TRUE(target.drawn.empty());
    EXPECT_EQ(createDeviceContext(nullptr), nullptr);
}

TEST(GdiObjects, BadArgumentsOnAGoodContextFailWithoutDrawing) {
    GdiTestTarget target(4, 4);
    ScopedDc dc(&target);
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(FillRect(dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    // FillRect also takes a system colour index plus one in place of a brush; this value is
    // neither that nor a live handle.
    EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(0x4321)), 0);
    EXPECT_EQ(Polygon(dc, nullptr, 3), FALSE);
    // The pointer is not null, so the negative count alone has to make the call fail.
    EXPECT_EQ(Polygon(dc, reinterpret_cast<const POINT*>(&r), -1), FALSE);
    EXPECT_EQ(TextOutW(dc, 0, 0, nullptr, 3), FALSE);
    EXPECT_EQ(DrawTextW(dc, u"x", 1, nullptr, 0), 0);
    // The mode is neither TRANSPARENT nor OPAQUE.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(RestoreDC(dc, 1), FALSE) << "nothing saved";
    EXPECT_TRUE(target.drawn.empty());
}

// Coordinates at the ends of the integer range are pulled in, never overflowed.
TEST(GdiObjects, ExtremeCoordinatesDrawNothingAndDoNotOverflow) {
    GdiTestTarget target(8, 8);
    ScopedDc dc(&target);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign is applied only after the literal is read. The distance from small to big is
    // 4294967295, so even a plain width computed in int would overflow.
    constexpr int big = 2147483647, small = -2147483647 - 1;
    INT dx[2] = {big, big};
    RECT huge{small, small, big, big};
    POINT far[3] = {{small, small}, {big, small}, {big, big}};
    EXPECT_TRUE(TextOutW(dc, big, big, u"ab", 2));
    EXPECT_TRUE(TextOutW(dc, small, small, u"ab", 2));
    // Two advances of the largest int overflow as soon as they are added to each other or to the
    // start position.
    EXPECT_TRUE(ExtTextOutW(dc, big, 0, ETO_CLIPPED, &huge, u"ab", 2, dx));
    // Unlike the calls around it, SetPixel reports a point that can't be seen as a failure.
    EXPECT_EQ(SetPixel(dc, big, big, 0), CLR_INVALID);
    EXPECT_TRUE(
        DrawIconEx(dc, big, big, LoadIconW(nullptr, u"ICON0"), big, big, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(Rectangle(dc, small, small, big, big));
    EXPECT_TRUE(Ellipse(dc, small, small, big, big));
    EXPECT_TRUE(Polygon(dc, far, 3));
    EXPECT_TRUE(DrawFocusRect(dc, &huge));
    EXPECT_TRUE(DrawEdge(dc, &huge, EDGE_RAISED, BF_RECT));
    EXPECT_GT(DrawTextW(dc, u"a b", -1, &huge, DT_WORDBREAK | DT_CENTER), 0);
    // The rectangle is inverted as well as extreme, so its width and height are negative before
    // DT_CALCRECT works out new ones.
    RECT calc{big, big, small, small};
    EXPECT_GT(DrawTextW(dc, u"a", -1, &calc, DT_CALCRECT), 0);
    EXPECT_EQ(IntersectClipRect(dc, small, small, big, big), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(dc, small, small, big, big), COMPLEXREGION);
}

} // namespace

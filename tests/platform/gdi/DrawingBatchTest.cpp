// A batch shares one drawing session among the calls made while it is open: the same
// calls must leave the same bytes with and without it, even when a call changes the
// cairo state or the clip changes in between, and an arrow written straight into the
// image must be Polygon's arrow, pixel for pixel.
#include "GdiTestTarget.h"

#include "platform/gdi/ChromePainter.h"
#include "platform/gdi/DrawingBatch.h"
#include "platform/gdi/DrawingSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

bool sameBytes(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    return height == cairo_image_surface_get_height(b) &&
           stride == cairo_image_surface_get_stride(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       std::size_t(height) * stride) == 0;
}

bool covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Calls of every kind, with cairo state left behind by some (InvertRect's operator,
// Polygon's fill rule, a dotted pen) and clips changed in between.
void mixedCalls(HDC dc) {
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
    HBRUSH blue = CreateSolidBrush(RGB(20, 40, 220));
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 120, 0));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(90, 0, 90));
    RECT all{0, 0, 40, 30}, middle{5, 5, 25, 20};
    const POINT star[] = {{4, 4}, {30, 10}, {8, 24}, {20, 2}, {26, 26}};
    FillRect(dc, &all, red);
    InvertRect(dc, &middle); // leaves the difference operator set
    SelectObject(dc, blue);
    Ellipse(dc, 2, 6, 20, 28);
    Polygon(dc, star, 5); // leaves the even-odd rule set
    SelectObject(dc, wide);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 30, 12); // its squares overlap
    FillRect(dc, &middle, blue);
    RECT edge{2, 2, 30, 26};
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, 10, 8, 18, 14);
    Polygon(dc, star, 5);
    SelectObject(dc, dotted);
    MoveToEx(dc, 0, 29, nullptr);
    LineTo(dc, 39, 0);
    IntersectClipRect(dc, 0, 0, 30, 20);
    Ellipse(dc, 12, 4, 36, 28);
    RestoreDC(dc, saved);
    SetPixel(dc, 20, 25, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 20, 25), RGB(1, 2, 3));
    paintArrow(dc, RECT{30, 18, 40, 30}, ArrowDirection::Down, RGB(0, 0, 0));
    RECT focus{1, 1, 39, 29};
    DrawFocusRect(dc, &focus);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(dotted);
    DeleteObject(wide);
}

TEST(DrawingBatch, DrawsTheBytesOfTheSameCallsMadeAlone) {
    for (int scale : {1, 2, 3}) {
        for (POINT origin : {POINT{0, 0}, POINT{-3, 5}}) {
            GdiTestTarget alone(40, 34, scale), batched(40, 34, scale);
            alone.origin = batched.origin = origin;
            alone.clip = batched.clip = RECT{1, 0, 39, 34};
            {
                ScopedDc dc(&alone);
                mixedCalls(dc);
            }
            {
                ScopedDc dc(&batched);
                DrawingBatch batch(dc);
                mixedCalls(dc);
            }
            EXPECT_TRUE(sameBytes(alone.surface, batched.surface)) << "scale " << scale;
            // The batch reports the calls' areas, leaving out those it already reported.
            for (const RECT& r : alone.drawn) {
                bool covered = false;
                for (const RECT& b : batched.drawn) {
                    covered = covered || covers(b, r);
                }
                EXPECT_TRUE(covered) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
            }
            EXPECT_LT(batched.drawn.size(), alone.drawn.size());
        }
    }
}

TEST(DrawingBatch, OpensOneSessionAndReportsAtItsEnd) {
    GdiTestTarget target(20, 20);
    ScopedDc dc(&target);
    std::uint64_t before = drawingSessionsOpened();
    {
        DrawingBatch batch(dc);
        DrawingBatch inner(dc); // joins
        for (int i = 0; i < 20; ++i) {
            paintSolid(dc, RECT{i, 0, i + 1, 20}, RGB(i, 0, 0));
        }
        EXPECT_TRUE(target.drawn.empty());
    }
    EXPECT_EQ(drawingSessionsOpened() - before, 1u);
    EXPECT_EQ(target.drawn.size(), 20u);
    EXPECT_EQ(target.at(7, 3), RGB(7, 0, 0));
    for (int i = 0; i < 3; ++i) {
        paintSolid(dc, RECT{0, 0, 1, 1}, RGB(0, 0, 0));
    }
    EXPECT_EQ(drawingSessionsOpened() - before, 4u); // alone, each call opens its own
}

TEST(DrawingBatch, ReleaseInBatchReportsDrawing) {
    GdiTestTarget target(10, 10);
    HDC dc = createDeviceContext(&target);
    {
        DrawingBatch batch(dc);
        paintSolid(dc, RECT{2, 2, 5, 5}, RGB(0, 0, 255));
        releaseDeviceContext(dc);
        paintSolid(dc, RECT{0, 0, 10, 10}, RGB(255, 0, 0)); // a released context draws nothing
    }
    ASSERT_EQ(target.drawn.size(), 1u);
    EXPECT_EQ(target.drawn[0].left, 2);
    EXPECT_EQ(target.at(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(target.at(0, 0), RGB(255, 255, 255));
}

// Every triangle of a small range, at several places, scales and clips: the runs must
// paint what Polygon paints with a one-pixel pen of the brush's colour.
TEST(DrawingBatch, TriangleRunsPaintWhatPolygonPaints) {
    const POINT shapes[][3] = {
        {{0, 0}, {8, 0}, {4, -4}}, {{0, 0}, {8, 0}, {4, 4}},  {{0, 0}, {0, 8}, {-4, 4}},
        {{0, 0}, {0, 8}, {4, 4}},  {{0, 0}, {2, 0}, {1, -1}}, {{0, 0}, {5, 3}, {1, 7}},
        {{0, 0}, {7, 2}, {3, -6}}, {{0, 0}, {1, 9}, {-6, 2}}, {{0, 0}, {3, 3}, {6, 6}},
        {{0, 0}, {0, 0}, {0, 0}},  {{0, 0}, {6, 1}, {-2, 5}}, {{0, 0}, {4, -3}, {9, 2}},
    };
    const COLORREF ink = RGB(10, 20, 30);
    for (int scale : {1, 2, 3, 4}) {
        for (const auto& shape : shapes) {
            for (POINT at : {POINT{10, 10}, POINT{11, 13}, POINT{3, 12}}) {
                POINT p[3];
                for (int i = 0; i < 3; ++i) {
                    p[i] = {shape[i].x + at.x, shape[i].y + at.y};
                }
                GdiTestTarget byPolygon(24, 24, scale), byRuns(24, 24, scale);
                byPolygon.clip = byRuns.clip = RECT{0, 0, 13, 24};
                {
                    ScopedDc dc(&byPolygon);
                    ExcludeClipRect(dc, 9, 11, 11, 13);
                    HBRUSH brush = CreateSolidBrush(ink);
                    HPEN pen = CreatePen(PS_SOLID, 1, ink);
                    SelectObject(dc, brush);
                    SelectObject(dc, pen);
                    Polygon(dc, p, 3);
                    SelectObject(dc, GetStockObject(BLACK_PEN));
                    SelectObject(dc, GetStockObject(WHITE_BRUSH));
                    DeleteObject(pen);
                    DeleteObject(brush);
                }
                {
                    ScopedDc dc(&byRuns);
                    ExcludeClipRect(dc, 9, 11, 11, 13);
                    DrawingSession session(*DeviceContext::find(dc));
                    const std::vector<DeviceRun>* runs = triangleRuns(p, scale);
                    ASSERT_NE(runs, nullptr);
                    session.fillRuns(*runs, p[0], RECT{0, 0, 24, 24}, ink);
                }
                EXPECT_TRUE(sameBytes(byPolygon.surface, byRuns.surface))
                    << "scale " << scale << " corner " << p[1].x << "," << p[1].y << " at " << at.x
                    << "," << at.y;
            }
        }
    }
    const POINT far[3] = {{0, 0}, {100, 0}, {50, 50}};
    EXPECT_EQ(triangleRuns(far, 1), nullptr);
}

} // namespace

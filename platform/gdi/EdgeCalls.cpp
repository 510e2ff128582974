// Three-dimensional edges in the handheld's classic look and the dotted focus frame.
// An edge is up to two one-pixel rings; each ring paints its top and left sides in one
// colour and its bottom and right sides, which own the two far corners, in another.
#include "platform/core/CoreServices.h"
#include "platform/gdi/DrawingSession.h"

#include <algorithm>

namespace {

// The colours paintRing takes for one ring. Both shades are equal for the mono and flat looks,
// which therefore show no relief.
struct RingColours {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// The tests run in order of precedence: BF_MONO beats BF_FLAT, and either hides whether the edge
// is raised or sunken. An edge without BDR_RAISEDOUTER gets the sunken pair, which BF_SOFT does
// not alter.
RingColours outerColours(UINT edge, UINT flags) {
    if (flags & BF_MONO) {
        return {GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)};
    }
    if (flags & BF_FLAT) {
        return {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)};
    }
    if (edge & BDR_RAISEDOUTER) {
        return {GetSysColor((flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT),
                GetSysColor(COLOR_3DDKSHADOW)};
    }
    return {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
}

// For a raised edge BF_SOFT swaps the two light tones between the rings: the highlight moves to
// the outer one and COLOR_3DLIGHT comes here.
RingColours innerColours(UINT edge, UINT flags) {
    if (flags & BF_MONO) {
        return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)};
    }
    if (flags & BF_FLAT) {
        return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)};
    }
    if (edge & BDR_RAISEDINNER) {
        return {GetSysColor((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT),
                GetSysColor(COLOR_BTNSHADOW)};
    }
    return {GetSysColor((flags & BF_SOFT) ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW),
            GetSysColor(COLOR_3DLIGHT)};
}

} // namespace

RECT paintRing(DrawingSession& session, RECT r, UINT sides, COLORREF topLeft,
               COLORREF bottomRight) {
    if (rectEmpty(r)) {
        return r;
    }
    // The top stops one pixel short of the right and the left one short of the bottom, leaving
    // those corners to the other colour. For {0, 0, 10, 5} the top covers x 0 to 8, the right
    // column x 9, and with all four sides {1, 1, 9, 4} is returned.
    if (sides & BF_TOP) {
        session.fillRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    }
    if (sides & BF_LEFT) {
        session.fillRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    }
    if (sides & BF_BOTTOM) {
        session.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    }
    if (sides & BF_RIGHT) {
        session.fillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    }
    RECT inside{r.left + ((sides & BF_LEFT) ? 1 : 0), r.top + ((sides & BF_TOP) ? 1 : 0),
                r.right - ((sides & BF_RIGHT) ? 1 : 0), r.bottom - ((sides & BF_BOTTOM) ? 1 : 0)};
    // A rectangle one pixel wide would otherwise come out with right below left; it collapses to
    // zero width, so a following ring leaves it alone.
    inside.right = std::max(inside.right, inside.left);
    inside.bottom = std::max(inside.bottom, inside.top);
    return inside;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    RECT r = rectNormal(*rect);
    {
        // The inner block ends the session, and so reports the drawn area, before the caller's
        // rectangle is written.
        DrawingSession session(*context);
        const RingColours outer = outerColours(edge, flags), inner = innerColours(edge, flags);
        if (edge & BDR_OUTER) {
            r = paintRing(session, r, flags, outer.topLeft, outer.bottomRight);
        }
        // r is by now what the outer ring left, so the rings nest and the middle fills only the
        // remainder.
        if (edge & BDR_INNER) {
            r = paintRing(session, r, flags, inner.topLeft, inner.bottomRight);
        }
        if (flags & BF_MIDDLE) {
            session.fillRect(r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
        }
    }
    // The caller gets the normalised rectangle, even if no ring was drawn.
    if (flags & BF_ADJUST) {
        *rect = r;
    }
    return TRUE;
}

// The frame is inverted, not painted, so a second call with the same rectangle and clip removes
// it.
BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    // A frame far larger than any image is pulled in, which bounds the walk over its
    // outline.
    constexpr LONG limit = 1 << 16;
    RECT r = rectNormal(*rect);
    // Clamping keeps left <= right and top <= bottom; a side at 100000 becomes 65536.
    r = {std::clamp(r.left, -limit, limit), std::clamp(r.top, -limit, limit),
         std::clamp(r.right, -limit, limit), std::clamp(r.bottom, -limit, limit)};
    DrawingSession session(*context);
    session.invertDottedOutline(r);
    return TRUE;
}

// The classic look's chrome, drawn through our GDI for every part that has it: the two
// one-pixel rings of raised, sunken and pushed edges, the raised box of a scroll-bar
// button or thumb, and the arrows on those buttons. The window frames and standard
// scroll bars and the built-in controls both draw with it, and so does the caption a
// client draws where the desktop draws none (its close cross); it keeps no state.
#pragma once

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"

enum class ArrowDirection { Up, Down, Left, Right };

// The system colours of an edge's two rings, each ring top-left then bottom-right.
struct EdgeColours {
    int outerTopLeft;
    int outerBottomRight;
    int innerTopLeft;
    int innerBottomRight;
};

namespace chrome {

// A push button, an up-down arrow and the scroll-bar control's parts.
constexpr EdgeColours raisedButton{COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
                                   COLOR_BTNSHADOW};
// The arrows and thumb of a window's standard scroll bars.
constexpr EdgeColours raisedBox{COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT,
                                COLOR_BTNSHADOW};
// A push button held down: dark outside, shadow inside.
constexpr EdgeColours pushed{COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNSHADOW};
// WS_EX_CLIENTEDGE and the controls' sunken frames.
constexpr EdgeColours sunken{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT};
// WS_EX_STATICEDGE.
constexpr EdgeColours staticEdge{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                 COLOR_BTNHIGHLIGHT};

} // namespace chrome

void paintSolid(HDC dc, const RECT& rect, COLORREF colour);
// Two one-pixel rings inside rect (a ring's bottom-right colour owns its two corners);
// returns the rectangle inside them.
RECT paintEdge(HDC dc, const RECT& rect, const EdgeColours& colours);
// A button face of COLOR_BTNFACE inside an edge: a scroll-bar button or thumb.
void paintBox(HDC dc, const RECT& rect, const EdgeColours& colours);
// A filled triangle centred in rect, as large as the short side allows (a half base of
// at most 4): the controls' arrows.
void paintArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF colour);
// The standard scroll bars' fixed arrow: four one-pixel rows, seven wide at the base.
void paintSmallArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF colour);
// The close button's cross: two diagonals two pixels thick, crossing in a box eight wide
// and seven tall centred in rect. Above device scale 1 the diagonals are stepped at the
// device's own resolution, still two context pixels thick, rather than enlarged.
constexpr int crossWidth = 8;
constexpr int crossHeight = 7;
void paintCross(HDC dc, const RECT& rect, COLORREF colour);

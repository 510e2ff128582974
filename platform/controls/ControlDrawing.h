// Drawing shared by the built-in controls in the handheld's classic look: the
// background brush a parent hands out, the font a control was given, solid fills,
// raised and sunken 3D frames and the triangle of an arrow button. Each control draws
// its own parts with these; nothing here keeps state.
#pragma once

#include "platform/core/CoreServices.h"
#include "platform/gdi/ChromePainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/WindowServices.h"

// Asks the parent for the control's background with a WM_CTLCOLOR* message (wParam the
// device context, lParam the control); the system colour's brush when it gives none.
HBRUSH parentBrush(HWND control, HDC dc, UINT colorMessage, int defaultColor);
// Selects the control's font, or the default GUI font when it was given none. Returns
// the font that was selected before.
HGDIOBJ selectControlFont(HDC dc, HFONT font);
void fillColor(HDC dc, const RECT& rect, COLORREF color);
void fillSysColor(HDC dc, const RECT& rect, int sysColor);
// A two-pixel 3D frame inside rect; returns the rectangle inside it.
RECT drawRaisedFrame(HDC dc, const RECT& rect);
RECT drawSunkenFrame(HDC dc, const RECT& rect);
// The frame of a push button held down: dark outside, shadow inside, flat face.
RECT drawPushedFrame(HDC dc, const RECT& rect);
// A filled triangle centred in rect.
void drawArrow(HDC dc, const RECT& rect, ArrowDirection direction, COLORREF color);
// A raised (or, while held, flat-pushed) square button face with an arrow on it.
void drawArrowButton(HDC dc, const RECT& rect, ArrowDirection direction, bool pressed,
                     bool enabled);
// The height of a line of text in the control's font.
int lineHeightOf(HDC dc, HFONT font);
// Repaints the control for content that changed outside the message loop's pace: now
// when a frame is due, else with the next frame, the loop or the next block.
void repaintNow(HWND control);
// The same for a control that invalidated only what changed itself.
void paintWhenDue(HWND control);
RECT clientRect(HWND control);
// Whether the control's window shows focus marks: hidden until a navigation key is used
// (WM_QUERYUISTATE), so that a mouse user sees the controls as they always looked.
bool focusCuesShown(HWND control);
inline bool pointInRect(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

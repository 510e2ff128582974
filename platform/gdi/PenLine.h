// Lines drawn with a pen, pixel by pixel, so that they are the same on every run and
// every machine: a Bresenham walk from the start up to (not including) the end, with the
// pen's dot or dash pattern carried from one segment to the next. It does not fill.
#pragma once

#include "platform/gdi/DrawingSession.h"

class PenLine {
  public:
    PenLine(DrawingSession& session, const GdiObject& pen);
    // Draws from one point towards another; the end point is left for the next segment.
    void draw(POINT from, POINT to);
    bool drawsNothing() const { return style == PS_NULL; }

  private:
    bool patternOn();
    void plot(LONG x, LONG y);

    DrawingSession& session;
    int style;
    int width;
    COLORREF colour;
    long step = 0;
    RECT limit{};
};

// One line of text in one font, measured once and drawn where the caller says. It knows
// its width, its cell height and the unit a prefix mark underlines; alignment, clipping
// and backgrounds are decided by the calls that use it.
#pragma once

#include "platform/gdi/DrawingSession.h"
#include "platform/gdi/FontFace.h"

#include <string>
#include <string_view>

class TextLine {
  public:
    TextLine(const FontFace& font, std::u16string text, int underlineAt = -1);

    int width() const { return pixels; }
    int height() const { return face->cellHeight(); }
    const std::u16string& text() const { return chars; }
    // Draws with the top-left of the line's cell at (left, top), in context coordinates.
    void draw(DrawingSession& session, int left, int top, COLORREF colour) const;

  private:
    const FontFace* face;
    std::u16string chars;
    Utf8Run run;
    int underline;
    int pixels;
};

// The text of a call: count units, or up to the terminator when count is negative. A
// null text is empty. Absurd counts are cut to what any caller could mean.
std::u16string callText(LPCWSTR text, int count);
// The same text, not copied.
std::u16string_view callTextView(LPCWSTR text, int count);

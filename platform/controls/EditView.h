// Layout and painting of an edit control: the text area inside the border, line
// height, the pixel position of a character, the character under a point, scrolling
// the caret into view, the vertical scroll bar and the painting itself.
#pragma once

#include "platform/controls/EditState.h"

#include <cstddef>

class EditView {
  public:
    EditView(HWND window, EditState& state) : window(window), s(state) {}

    RECT textArea() const;
    int lineHeight() const;
    // The lines that fit whole in the text area, at least one.
    std::size_t visibleLines() const;
    // The character position nearest to a client point.
    std::size_t positionAt(int x, int y) const;
    // The x offset of a character from where its line is drawn from, in pixels: the
    // line's start, or for a single-line edit the first character shown (-1 for a
    // character before that one).
    int xOfPosition(std::size_t position) const;
    // The character position on a line nearest to an x offset from the same origin.
    std::size_t positionOnLine(std::size_t line, int x) const;

    void scrollToCaret();
    void setFirstLine(std::ptrdiff_t line);
    // Tells the standard vertical scroll bar the range, page and position, when the
    // window has one and something changed since it was last told.
    void syncScrollBar(bool redraw);
    void paint();

  private:
    // Where a line is drawn from, and the characters drawn: the whole line, or for a
    // single-line edit those from the first shown that can fit in the text area.
    std::size_t drawnStart(std::size_t line) const;
    std::u16string drawnText(std::size_t line) const;
    // The most characters the text area can show (none is narrower than a pixel).
    std::size_t visibleSpan() const;
    // The first character from which the text up to the caret is at most budget wide.
    std::size_t firstCharFor(std::size_t caret, int budget) const;
    void scrollCaretIntoLine();
    void paintLine(HDC dc, std::size_t line, int y, const RECT& area);

    HWND window;
    EditState& s;
};

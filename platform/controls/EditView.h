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
    // The x offset of a character from its line's start, in pixels.
    int xOfPosition(std::size_t position) const;
    // The character position on a line nearest to an x offset from the line's start.
    std::size_t positionOnLine(std::size_t line, int x) const;

    void scrollToCaret();
    void setFirstLine(std::ptrdiff_t line);
    // Tells the standard vertical scroll bar the range, page and position, when the
    // window has one and something changed since it was last told.
    void syncScrollBar(bool redraw);
    void paint();

  private:
    std::u16string lineText(std::size_t line) const;
    void paintLine(HDC dc, std::size_t line, int y, const RECT& area);

    HWND window;
    EditState& s;
};

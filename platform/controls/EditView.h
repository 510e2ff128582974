// Layout and painting of an edit control: the text area inside the border, line
// height, the display rows (wrapped when a multi-line edit has no horizontal
// scrolling), the pixel position of a character, the character under a point,
// scrolling the caret into view, the vertical scroll bar and the painting itself.
#pragma once

#include "platform/controls/EditState.h"

#include <cstddef>

class EditView {
  public:
    EditView(HWND window, EditState& state) : window(window), s(state) {}

    RECT textArea() const;
    // The same for the client rectangle the caller already has.
    RECT textAreaIn(const RECT& client) const;
    int lineHeight() const;
    // The rows that fit whole in the text area, at least one.
    std::size_t visibleLines() const;
    // The display rows, brought up to date with the text, the width and the font.
    const EditRows& rows() const;
    // Where Home and End go on the caret's row. End stops before the spaces at which a
    // row wraps, so that the caret stays on that row.
    std::size_t rowHome(std::size_t position) const;
    std::size_t rowEnd(std::size_t position) const;
    // The character position nearest to a client point.
    std::size_t positionAt(int x, int y) const;
    // The x offset of a character from where its row is drawn from, in pixels: the
    // row's start, or for a single-line edit the first character shown (-1 for a
    // character before that one).
    int xOfPosition(std::size_t position) const;
    // The character position on a row nearest to an x offset from the same origin.
    std::size_t positionOnRow(std::size_t row, int x) const;

    void scrollToCaret();
    void setFirstLine(std::ptrdiff_t line);
    // Tells the standard vertical scroll bar the range, page and position, when the
    // window has one and something changed since it was last told.
    void syncScrollBar(bool redraw);
    void paint();

  private:
    void paintFocusFrame(HDC dc, const RECT& area) const;
    bool wraps() const;
    // Where a row is drawn from, and the characters drawn: the whole row, or for a
    // single-line edit those from the first shown that can fit in the text area.
    std::size_t drawnStart(std::size_t row) const;
    std::u16string drawnText(std::size_t row) const;
    // The most characters the text area can show (none is narrower than a pixel).
    std::size_t visibleSpan() const;
    // The first character from which the text up to the caret is at most budget wide.
    std::size_t firstCharFor(std::size_t caret, int budget) const;
    void scrollCaretIntoLine();
    void paintRow(HDC dc, std::size_t row, int y, const RECT& area);

    HWND window;
    EditState& s;
    // A view lives for one message: its size, style and font stay, so the rows need
    // bringing up to date once, and again only after the text changed.
    mutable bool rowsSynced = false;
};

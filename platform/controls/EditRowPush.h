// Whole lines inserted at the start of a line push every row below them down by whole
// rows, and nothing else on the screen changes: the edit then moves those rows' pixels
// with ScrollWindowEx and paints only the rows that are new. The log's insertion at the
// top is the case this is for; anything else repaints the text area as before.
#pragma once

#include "platform/controls/EditView.h"

#include <cstddef>

// What the view looked like before the change, taken while the caret marks where the
// inserted text goes.
struct RowPush {
    bool possible = false;
    std::size_t row = 0;
    std::size_t rowCount = 0;
    std::size_t textSize = 0;
    std::size_t firstLine = 0;
    int scrollX = 0;
};

RowPush rowPushBefore(const EditView& view, const EditState& s);
// After count characters were inserted and the view scrolled to the caret: moves the
// pushed rows and invalidates what is new. False when the change was not such a push;
// the caller then repaints the control.
bool pushRowsDown(HWND window, const EditView& view, const EditState& s, const RowPush& before,
                  const char16_t* inserted, std::size_t count);

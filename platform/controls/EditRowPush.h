// Whole lines inserted at the start of a line push every row below them down by whole
// rows, and nothing else on the screen changes: the edit then moves those rows' pixels
// with ScrollWindowEx and paints only the rows that are new. The log's insertion at the
// top is the case this is for; anything else repaints the text area as before.
#pragma once

#include "platform/controls/EditView.h"

#include <cstddef>

RowPush rowPushBefore(const EditView& view, const EditState& s);
// Adds an insertion of count characters, about to be made at the caret, to a push taken
// before the first of them: it stays a push while every insertion goes where the first
// went and ends in a line break.
void continuePush(RowPush& push, const EditState& s, const char16_t* inserted, std::size_t count);
// After the insertions were made and the view scrolled to the caret: moves the pushed
// rows and invalidates what is new. False when the change was not such a push; the
// caller then repaints the control.
bool pushRowsDown(HWND window, const EditView& view, const EditState& s, const RowPush& before);
// The row where a push inserts, which must be painted again after it: invalidating it
// asks for the paint in which the push is made.
RECT pushedRow(HWND window, const EditView& view, const EditState& s, const RowPush& push);
// pushedRow for the push in s.pending, found once and kept for its later insertions.
// Until the view is settled, what places the row (the client size, the font, the first
// line shown) changes only through a message that settles it first, and so starts a
// new push; the border style, which a program may change without a message, is
// compared each time.
RECT rowOfPush(HWND window, EditState& s);

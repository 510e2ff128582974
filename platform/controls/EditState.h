// The private record of one edit control window: its model, its font, how far it is
// scrolled and what the mouse and the focus are doing. Shared by the message handling
// (EditControl.cpp) and the layout and painting (EditView.cpp).
#pragma once

#include "platform/controls/EditModel.h"
#include "platform/controls/EditRows.h"
#include "platform/window/WindowServices.h"

// What the view looked like before lines were inserted at the start of a line, taken
// while the caret marks where they go, and what has been inserted there since.
struct RowPush {
    bool possible = false;
    std::size_t at = 0;
    std::size_t row = 0;
    std::size_t rowCount = 0;
    std::size_t textSize = 0;
    std::size_t firstLine = 0;
    int scrollX = 0;
    std::size_t inserted = 0;
    // The row where the lines go, found at the first insertion for the later ones, with
    // the style word it was found under (EditRowPush.h, rowOfPush).
    bool rowKnown = false;
    DWORD rowStyle = 0;
    RECT rowRect{0, 0, 0, 0};
};

// The line height of the font it was found for.
struct FontHeight {
    bool known = false;
    HFONT font = nullptr;
    int pixels = 0;
};

struct EditState {
    explicit EditState(bool multiline) : model(multiline) {}

    EditModel model;
    EditRows rows; // kept in step by EditView before each use
    HFONT font = nullptr;
    FontHeight height;         // of font, once it was asked for (EditView::lineHeight)
    std::size_t firstLine = 0; // the top visible row of a multi-line edit
    int scrollX = 0;           // pixels scrolled to the left (multi-line)
    // The first character shown by a single-line edit. A single line may be very long,
    // so it scrolls by characters: painting and measuring then look only at the few
    // characters that can be in view, and typing stays cheap however long the text is.
    std::size_t firstChar = 0;
    bool focused = false;
    bool mouseSelecting = false;
    bool modified = false;
    int wheelRest = 0;
    // What the vertical scroll bar was last told, so that it is told only of changes.
    bool barKnown = false;
    int barMax = 0;
    UINT barPage = 0;
    int barPos = 0;
    // Text the program replaced since the last paint: the view follows the caret, moves
    // the pushed rows and invalidates once, when it next paints or handles input, however
    // many lines came in between.
    bool viewDue = false;
    RowPush pending;
};

// The private record of one edit control window: its model, its font, how far it is
// scrolled and what the mouse and the focus are doing. Shared by the message handling
// (EditControl.cpp) and the layout and painting (EditView.cpp).
#pragma once

#include "platform/controls/EditModel.h"
#include "platform/controls/EditRows.h"
#include "platform/window/WindowServices.h"

struct EditState {
    explicit EditState(bool multiline) : model(multiline) {}

    EditModel model;
    EditRows rows; // kept in step by EditView before each use
    HFONT font = nullptr;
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
};

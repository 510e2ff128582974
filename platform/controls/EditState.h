// The private record of one edit control window: its model, its font, how far it is
// scrolled and what the mouse and the focus are doing. Shared by the message handling
// (EditControl.cpp) and the layout and painting (EditView.cpp).
#pragma once

#include "platform/controls/EditModel.h"
#include "platform/window/WindowServices.h"

struct EditState {
    explicit EditState(bool multiline) : model(multiline) {}

    EditModel model;
    HFONT font = nullptr;
    std::size_t firstLine = 0; // the top visible line of a multi-line edit
    int scrollX = 0;           // pixels scrolled to the left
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

// The edit control's part in the desktop's PRIMARY selection: the text the user selects
// is offered as PRIMARY, and a middle click pastes PRIMARY. The CLIPBOARD commands (cut,
// copy, paste) stay with the rest of the editing in EditControl.cpp.
#pragma once

#include "platform/controls/EditState.h"

#include <string>

// Offers the selection of window as PRIMARY; nothing when it is empty or the edit hides
// its text (ES_PASSWORD).
void offerSelectionAsPrimary(HWND window, const EditState& s);
// What a middle click pastes: the PRIMARY text, empty when there is none.
std::u16string primarySelectionText();

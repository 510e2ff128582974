// PRIMARY is offered when a selection is finished (the button released, a key pressed),
// not at every step of a drag: each offer copies the whole selection, and a drag over a
// long log makes hundreds of steps.
#include "platform/controls/EditClipboard.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/PrimarySelection.h"

void offerSelectionAsPrimary(HWND window, const EditState& s) {
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    if (!s.model.hasSelection() || (style & ES_PASSWORD) != 0) {
        return;
    }
    setPrimarySelection(s.model.selectedText());
}

std::u16string primarySelectionText() {
    std::u16string text;
    if (!getPrimarySelection(text)) {
        text.clear();
    }
    return text;
}

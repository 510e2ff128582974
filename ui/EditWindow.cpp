// Creates the single-line "EDIT" control and reports its text changes. Reading and
// setting the text are the base's window-text operations.
#include "ui/EditWindow.h"

#include "platform/controls/CommonControls.h"
#include "platform/gdi/Gdi.h"

EditWindow::EditWindow(ControlWindow* parentWindow, const WString& text) : changeHook(nullptr) {
    parent = parentWindow;
    handle = createChild(parentWindow, u"EDIT", text.chars(), ES_AUTOHSCROLL);
    attach();
}

bool EditWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COMMAND) {
        return ControlWindow::handleMessage(result, msg, wParam, lParam);
    }
    if (wParam == EN_CHANGE) {
        callHook(changeHook, 0);
    }
    result = 0;
    return true;
}

bool EditWindow::queryBrush(HBRUSH& brush) {
    brush = CreateSolidBrush(0x000000FF);
    return true;
}

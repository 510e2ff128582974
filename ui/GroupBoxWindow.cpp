// Creates the "BUTTON" control with the BS_GROUPBOX style; only the base handling.
#include "ui/GroupBoxWindow.h"

#include "platform/controls/CommonControls.h"

GroupBoxWindow::GroupBoxWindow(ControlWindow* parentWindow, const WString& caption) {
    parent = parentWindow;
    handle = createChild(parentWindow, u"BUTTON", caption.chars(), BS_GROUPBOX);
    attach();
}

bool GroupBoxWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}

// Creates the progress bar after making sure the common-control classes exist. Its
// messages get only the base handling.
#include "ui/ProgressWindow.h"

#include "platform/controls/CommonControls.h"

ProgressWindow::ProgressWindow(ControlWindow* parentWindow, DWORD style) {
    parent = parentWindow;
    InitCommonControls();
    handle = createChild(parentWindow, u"msctls_progress32", nullptr, style);
    attach();
}

bool ProgressWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}

// Creates the up-down control and turns its reflected scroll reports into the change
// hook. The main window reflects both directions as WM_HSCROLL; both are accepted.
#include "ui/UpDownWindow.h"

#include "platform/controls/CommonControls.h"

UpDownWindow::UpDownWindow(ControlWindow* parentWindow, DWORD style) : changeHook(nullptr) {
    parent = parentWindow;
    InitCommonControls();
    handle = createChild(parentWindow, u"msctls_updown32", nullptr, style);
    attach();
}

bool UpDownWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        callHook(changeHook, HIWORD(wParam));
    }
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}

// Creates the static text control; a command reaching it is answered and dropped.
#include "ui/StaticWindow.h"

#include "platform/controls/CommonControls.h"

StaticWindow::StaticWindow(ControlWindow* parentWindow, const WString& caption) {
    parent = parentWindow;
    handle = createChild(parentWindow, u"STATIC", caption.chars(), SS_LEFT);
    attach();
}

bool StaticWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        result = 0;
        return true;
    }
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}

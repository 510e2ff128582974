// Creates the "BUTTON" control and turns its reflected BN_CLICKED into the command hook.
// The radio button and the check box reuse this handling with their own styles.
#include "ui/ButtonWindow.h"

#include "platform/controls/CommonControls.h"

ButtonWindow::ButtonWindow(ControlWindow* parentWindow, const WString& caption)
    : ButtonWindow(parentWindow, caption, BS_PUSHBUTTON) {}

ButtonWindow::ButtonWindow(ControlWindow* parentWindow, const WString& caption, DWORD style) {
    parent = parentWindow;
    handle = createChild(parentWindow, u"BUTTON", caption.chars(), style);
    attach();
}

bool ButtonWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COMMAND) {
        return ControlWindow::handleMessage(result, msg, wParam, lParam);
    }
    // The main window hands the notification code over as wParam.
    if (wParam == BN_CLICKED) {
        callHook(commandHook, 0);
    }
    result = 0;
    return true;
}

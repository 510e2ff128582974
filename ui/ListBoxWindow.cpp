// Creates the "LISTBOX" control (vertical scroll bar, no integral height, notifying)
// with its ListBoxTextList, and reports selection changes.
#include "ui/ListBoxWindow.h"

#include "platform/controls/CommonControls.h"
#include "ui/ProcessLifetime.h"

ListBoxWindow::ListBoxWindow(ControlWindow* parentWindow) : lines(nullptr) {
    parent = parentWindow;
    handle =
        createChild(parentWindow, u"LISTBOX", u"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY);
    attach();
    lines = new ListBoxTextList(handle);
    keepForProcess(lines);
}

bool ListBoxWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == LBN_SELCHANGE) {
        callHook(commandHook, 0);
    }
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}

// Creates the "BUTTON" control with the BS_AUTOCHECKBOX style; the click handling is the
// push button's.
#include "ui/CheckBoxWindow.h"

#include "platform/controls/CommonControls.h"

CheckBoxWindow::CheckBoxWindow(ControlWindow* parentWindow, const WString& caption)
    : ButtonWindow(parentWindow, caption, BS_AUTOCHECKBOX) {}

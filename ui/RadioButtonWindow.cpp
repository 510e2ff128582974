// Creates the "BUTTON" control with the BS_AUTORADIOBUTTON style; the click handling is the
// push button's.
#include "ui/RadioButtonWindow.h"

#include "platform/controls/CommonControls.h"

RadioButtonWindow::RadioButtonWindow(ControlWindow* parentWindow, const WString& caption)
    : ButtonWindow(parentWindow, caption, BS_AUTORADIOBUTTON) {}

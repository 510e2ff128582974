// A check box that toggles itself when clicked. It reports clicks through the command
// hook exactly as a push button does. No element of the tool creates one.
#pragma once

#include "ui/ButtonWindow.h"

class CheckBoxWindow : public ButtonWindow {
  public:
    CheckBoxWindow(ControlWindow* parentWindow, const WString& caption);
};

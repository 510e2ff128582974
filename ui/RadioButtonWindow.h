// A radio button that checks itself when clicked. It reports clicks through the command
// hook exactly as a push button does. No element of the tool creates one.
#pragma once

#include "ui/ButtonWindow.h"

class RadioButtonWindow : public ButtonWindow {
  public:
    RadioButtonWindow(ControlWindow* parentWindow, const WString& caption);
};

// A push button. Its reflected click becomes a call of the command hook; every other
// button notification is swallowed. Mouse, key, focus and colour handling are the base's.
#pragma once

#include "ui/ControlWindow.h"

class ButtonWindow : public ControlWindow {
  public:
    ButtonWindow(ControlWindow* parentWindow, const WString& caption);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

  protected:
    // For the other kinds of button that report clicks the same way.
    ButtonWindow(ControlWindow* parentWindow, const WString& caption, DWORD style);
};

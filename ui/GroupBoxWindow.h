// A group box: a labelled frame around other controls. It reports nothing of its own.
// No element of the tool creates one.
#pragma once

#include "ui/ControlWindow.h"

class GroupBoxWindow : public ControlWindow {
  public:
    GroupBoxWindow(ControlWindow* parentWindow, const WString& caption);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

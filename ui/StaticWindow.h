// A static text ("STATIC"). Commands that reach it are swallowed. No element of the
// tool creates one.
#pragma once

#include "ui/ControlWindow.h"

class StaticWindow : public ControlWindow {
  public:
    StaticWindow(ControlWindow* parentWindow, const WString& caption);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

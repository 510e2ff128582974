// A progress bar ("msctls_progress32"). It reports nothing of its own; the element
// drives it with range, position and colour messages.
#pragma once

#include "ui/ControlWindow.h"

class ProgressWindow : public ControlWindow {
  public:
    // style: PBS_SMOOTH and PBS_VERTICAL as wanted.
    ProgressWindow(ControlWindow* parentWindow, DWORD style);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

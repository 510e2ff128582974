// Up-down arrows ("msctls_updown32"). Every scroll report, horizontal or vertical and
// whatever its scroll code, calls the change hook with the position it carries.
#pragma once

#include "ui/ControlWindow.h"

class UpDownWindow : public ControlWindow {
  public:
    // style: 0 for vertical arrows, UDS_HORZ for horizontal ones.
    UpDownWindow(ControlWindow* parentWindow, DWORD style);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Receives the position as an unsigned 16-bit number.
    WindowHook* changeHook;
};

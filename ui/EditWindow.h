// A single-line edit box that scrolls its text sideways. Its reflected EN_CHANGE
// becomes a call of the change hook; other edit notifications are swallowed.
#pragma once

#include "ui/ControlWindow.h"

class EditWindow : public ControlWindow {
  public:
    EditWindow(ControlWindow* parentWindow, const WString& text);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Answers a new red brush; nothing in the system asks for it.
    bool queryBrush(HBRUSH& brush) override;

    WindowHook* changeHook;
};

// A scroll-bar control. It moves its own thumb on the reflected scroll reports and tells
// the change hook the new position (offset by minimum), and the end hook when scrolling
// ends. No element of the tool creates one.
#pragma once

#include "ui/ControlWindow.h"

class ScrollBarWindow : public ControlWindow {
  public:
    // Only the low 16 bits of the style are used (SBS_HORZ or SBS_VERT).
    ScrollBarWindow(ControlWindow* parentWindow, DWORD style);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The reported positions run from minimum to maximum; the control's own range is
    // 0 to maximum - minimum.
    void setRange(std::int32_t low, std::int32_t high);

    std::int32_t minimum;
    std::int32_t maximum;
    WindowHook* changeHook;
    WindowHook* scrollEndHook;

  private:
    void scroll(WPARAM wParam);
};

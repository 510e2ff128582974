// A window that shows every message it receives to its message hook before the base
// handling: a listening post for finding out what a window is sent. No element of the
// tool creates one.
#pragma once

#include "ui/ControlWindow.h"

// The hook's record; each value is cut to 32 bits.
struct ProbeMessage {
    std::uint32_t msg;
    std::uint32_t wParam;
    std::uint32_t lParam;
};

class ProbeWindow : public ControlWindow {
  public:
    explicit ProbeWindow(ControlWindow* parentWindow);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Receives the address of a ProbeMessage valid during the call.
    WindowHook* messageHook;
};

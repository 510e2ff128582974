// The window manager's own display until a real one is installed: it shows nothing and
// has no input, so a message loop that would wait on it ends at once. Tests that only
// send messages and paint run on it; anything that needs input installs a backend.
#pragma once

#include "platform/window/DisplayBackend.h"

class NullDisplay : public DisplayBackend {
  public:
    void topLevelCreated(HWND) override {}
    void topLevelChanged(HWND) override {}
    void topLevelDestroyed(HWND) override {}
    void present(HWND, const PresentedFrame&) override {}
    void waitForInput(int timeoutMs) override;
};

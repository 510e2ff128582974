// What the shell calls were asked, for tests and diagnostics: whether the input panel is
// raised, and per window whether its input-panel button, task bar and start icon are
// shown. It is the only record the desktop keeps of them; nothing is drawn.
#pragma once

#include "platform/core/WinTypes.h"

#include <map>

// The shell items of one window. A window the shell was never told about shows them all.
struct WindowShellState {
    bool sipButtonShown = true;
    bool taskBarShown = true;
    bool startIconShown = true;
};

struct ShellState {
    bool sipUp = false;
    int sipPreferenceCalls = 0;
    HWND lastSipWindow = nullptr;
    int lastSipState = -1;
    int fullScreenCalls = 0;
    HWND lastFullScreenWindow = nullptr;
    DWORD lastFullScreenFlags = 0;
    std::map<HWND, WindowShellState> windows;

    // The items of a window, the defaults when the shell was never told about it.
    WindowShellState window(HWND handle) const;
};

// A copy of the record as it stands.
ShellState shellState();
// Forgets every call, as at process start.
void resetShellState();

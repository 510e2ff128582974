// The process-wide record behind ShellState.h and the two shell calls. One thread uses
// the shell, so the record is a plain static object.
#include "platform/shell/ShellState.h"
#include "platform/shell/Shell.h"

namespace {

ShellState& record() {
    static ShellState state;
    return state;
}

// Applies one show/hide flag pair; asking for both at once is contradictory and ignored.
void applyPair(bool& item, DWORD flags, DWORD show, DWORD hide) {
    bool wantShow = (flags & show) != 0;
    bool wantHide = (flags & hide) != 0;
    if (wantShow != wantHide) {
        item = wantShow;
    }
}

} // namespace

WindowShellState ShellState::window(HWND handle) const {
    auto found = windows.find(handle);
    return found == windows.end() ? WindowShellState{} : found->second;
}

ShellState shellState() {
    return record();
}

void resetShellState() {
    record() = ShellState{};
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
    ShellState& s = record();
    ++s.sipPreferenceCalls;
    s.lastSipWindow = window;
    s.lastSipState = state;
    if (state == SIP_UP || state == SIP_INPUTDIALOG) {
        s.sipUp = true;
    } else if (state == SIP_DOWN || state == SIP_FORCEDOWN) {
        s.sipUp = false;
    }
    return TRUE;
}

BOOL SHFullScreen(HWND window, DWORD flags) {
    ShellState& s = record();
    ++s.fullScreenCalls;
    s.lastFullScreenWindow = window;
    s.lastFullScreenFlags = flags;
    WindowShellState items = s.window(window);
    applyPair(items.taskBarShown, flags, SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR);
    applyPair(items.sipButtonShown, flags, SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON);
    applyPair(items.startIconShown, flags, SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON);
    s.windows[window] = items;
    return TRUE;
}

// The handheld shell's input-panel calls: raising or lowering the soft input panel and
// showing or hiding the panel's button, the task bar and the start icon for a window.
// A desktop has no input panel to show, so the calls only record what they were asked,
// where a test can read it (ShellState.h).
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/shell/ShellState.h"

enum SIPSTATE : int {
    SIP_UP = 0,
    SIP_DOWN = 1,
    SIP_FORCEDOWN = 2,
    SIP_UNCHANGED = 3,
    SIP_INPUTDIALOG = 4,
};

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

// Asks for the input panel to be raised (SIP_UP, SIP_INPUTDIALOG) or lowered (SIP_DOWN,
// SIP_FORCEDOWN) for a window. Returns TRUE; an unknown state changes nothing.
BOOL SHSipPreference(HWND window, SIPSTATE state);

// Shows or hides the task bar, the input-panel button and the start icon for a window.
// A flag pair that asks for both shows and hides leaves that item as it was.
BOOL SHFullScreen(HWND window, DWORD flags);

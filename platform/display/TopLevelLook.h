// What the X side shows of a top-level window, read back from the window manager: the
// title, the client area's place and size, whether the frame is sizeable and whether the
// window is visible, and its icons as _NET_WM_ICON data.
#pragma once

#include "platform/core/WinTypes.h"

#include <string>
#include <vector>

struct TopLevelLook {
    std::u16string title;
    int x = 0; // the client area's origin on the screen: the X window is the client area
    int y = 0;
    int width = 1;
    int height = 1;
    bool sizeable = false;
    bool captioned = true; // without a caption the desktop draws no title bar either
    bool visible = false;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // Width, height and width * height ARGB pixels, for each icon in turn.
    std::vector<unsigned long> icon;
};

// Reads the look of top. The icon pixels are taken from previous when the icon handles
// have not changed, so a title change does not convert the icons again.
TopLevelLook readTopLevelLook(HWND top, const TopLevelLook* previous);

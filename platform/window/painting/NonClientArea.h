// The part of a child window outside its client area: the one-pixel WS_BORDER line, the
// sunken client edge, and the standard scroll bars, drawn in the classic look straight
// into the backing image, and the hit-test that tells them apart. A top-level window's
// caption and frame are the desktop's and are neither drawn nor hit here.
#pragma once

#include "platform/window/WindowServices.h"

class WindowSystem;

namespace nonclient {

void paint(WindowSystem& windows, HWND window);
LRESULT hitTest(WindowSystem& windows, HWND window, POINT screen);

} // namespace nonclient

// Which of a window's two shared-memory buffers the next frame is drawn into. A buffer
// the compositor still holds (attached and not released yet) is never written: it may be
// reading it at that moment.
#pragma once

#include <array>

// The buffer to draw into, or -1 when the compositor holds both (the frame waits for a
// release). The one drawn last is preferred when it is free: it needs the fewest pixels
// brought up to date.
int chooseBuffer(const std::array<bool, 2>& held, int lastDrawn);

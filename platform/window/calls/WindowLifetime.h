// Creation and destruction of window records, apart from the messages around them:
// linking into the tree, choosing default positions, and tearing down everything a
// window holds (timers, queued messages, device contexts, its image, focus, capture).
#pragma once

#include "platform/window/state/WindowRecord.h"

namespace lifetime {

constexpr int defaultLeft = 0;
constexpr int defaultTop = 26; // below the handheld's task bar
constexpr int defaultWidth = 240;
constexpr int defaultHeight = 294;

// Frees the record of a window whose WM_NCDESTROY has been delivered.
void discard(HWND window);
// Frees every window without a message: the clean slate for the next test.
void discardAll();

} // namespace lifetime

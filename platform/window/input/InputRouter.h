// Turns raw display input into messages when the program takes it: hit-testing through
// WM_NCHITTEST, capture, activation and focus on click, double clicks, key state, and
// the conversion of points into the target window's client coordinates (16 bits each,
// so a point left of a captured window arrives with a large unsigned low word).
// The WindowInput.h calls, which only queue, are in InputRouter.cpp too.
#pragma once

#include "platform/window/state/MessageQueue.h"

class WindowSystem;

namespace input {

// Handles one raw event; the messages it makes go to the ready queue.
void cook(WindowSystem& windows, const RawInput& raw);
// A key flag in lParam: set when the display reports the text itself (inputChar).
constexpr LPARAM noTranslationFlag = LPARAM(1) << 25;
WPARAM modifierFlags(WindowSystem& windows);

} // namespace input

// The repeat of a held button, shared by the scroll bar's arrows and track and the
// up-down control's arrows: the press acts once at once, the first repeat follows after
// a pause and the next ones at a steady interval, all on one timer of the control.
// Deciding whether the hold still counts (the pointer still on its part) is the control's.
#pragma once

#include "platform/window/WindowServices.h"

namespace holdRepeat {

constexpr UINT_PTR timer = 1;
constexpr UINT firstDelayMs = 400;
constexpr UINT intervalMs = 100;

// The press has acted once: the first repeat comes after the pause.
inline void begin(HWND window) {
    SetTimer(window, timer, firstDelayMs, nullptr);
}

// A repeat is due: the following ones come at the steady interval.
inline void repeat(HWND window) {
    SetTimer(window, timer, intervalMs, nullptr);
}

inline void end(HWND window) {
    KillTimer(window, timer);
}

} // namespace holdRepeat

// The private per-window record of a built-in control, kept in the window's first
// extra bytes: made at WM_NCCREATE, found by every later message, deleted at
// WM_NCDESTROY. A message that arrives without a record (none can, short of a foreign
// caller) finds null, and the control leaves it to the default procedure.
#pragma once

#include "platform/window/WindowServices.h"

// The class's cbWndExtra must be at least this.
constexpr int controlStateBytes = sizeof(void*);

template <typename State>
State* controlState(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(window, 0));
}

template <typename State, typename... Args>
State* createControlState(HWND window, Args&&... args) {
    State* state = new State(static_cast<Args&&>(args)...);
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

template <typename State>
void destroyControlState(HWND window) {
    delete controlState<State>(window);
    SetWindowLongPtrW(window, 0, 0);
}

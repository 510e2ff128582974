// The private per-window record of a built-in control, kept in the window's first
// extra bytes: made at WM_NCCREATE, found by every later message, deleted at
// WM_NCDESTROY. A message that arrives without a record (none can, short of a foreign
// caller) finds null, and the control leaves it to the default procedure.
// controlProcedure is the class window procedure every control registers: it keeps the
// record and hands each other message to the control's own handler.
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

// The record most controls start with: default values, nothing read from the
// CREATESTRUCTW that lParam points at.
template <typename State>
void createDefaultState(HWND window, LPARAM) {
    createControlState<State>(window);
}

// The beforeDestroy of a control that holds nothing outside its record.
inline void holdsNothingElse(HWND) {}

// The window procedure of a control whose record is a State. create makes the record at
// WM_NCCREATE; beforeDestroy lets go of what the window holds outside the record (a
// timer) just before the record goes at WM_NCDESTROY. Both of those messages then go on
// to the default procedure; every other one goes to handle.
template <typename State, LRESULT (*handle)(HWND, State&, UINT, WPARAM, LPARAM),
          void (*create)(HWND, LPARAM) = createDefaultState<State>,
          void (*beforeDestroy)(HWND) = holdsNothingElse>
LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        create(window, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        beforeDestroy(window);
        destroyControlState<State>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    State* s = controlState<State>(window);
    if (!s) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handle(window, *s, message, wParam, lParam);
}

// A beforeDestroy for a control that runs a timer: the timer goes with the window.
template <UINT_PTR timer>
void killControlTimer(HWND window) {
    KillTimer(window, timer);
}

// Registers a built-in control's class: global, with room for the record. classStyle
// adds to CS_GLOBALCLASS (CS_DBLCLKS for a control that tells double clicks apart).
inline void registerControlClass(LPCWSTR name, WNDPROC procedure, UINT classStyle = 0) {
    WNDCLASSW wc{};
    wc.style = CS_GLOBALCLASS | classStyle;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = controlStateBytes;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

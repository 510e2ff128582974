// The records through which a window tells its element that something happened: the
// hook (a callback with the element as its user data) and the mouse record that the
// mouse hooks receive. Hooks are made once by an element and never freed.
#pragma once

#include <cstdint>

// The argument is one pointer-sized value whose meaning depends on the slot: nothing
// (0), an integer, or the address of a record that is valid only during the call.
using HookArgument = std::intptr_t;
using HookCallback = void (*)(void* userData, HookArgument argument);

struct WindowHook {
    HookCallback callback;
    void* userData;
};

// Coordinates are the 16-bit halves of lParam, zero-extended, so never negative.
struct MouseInfo {
    std::int32_t x;
    std::int32_t y;
    // Down and up: 1 left, 2 right. Move: the low byte of wParam (the key-state flags).
    std::uint8_t button;
};

// Calls the hook when the slot holds one; an empty slot does nothing.
inline void callHook(const WindowHook* hook, HookArgument argument) {
    if (hook != nullptr && hook->callback != nullptr) {
        hook->callback(hook->userData, argument);
    }
}

// A hook made once and kept for the rest of the process.
WindowHook* newHook(HookCallback callback, void* userData);

// The records through which a window tells its element that something happened: the
// hook (a member function of the element, bound to it) and the mouse record that the
// mouse hooks receive. Hooks are made once by an element and never freed.
#pragma once

#include "runtime/MemberThunk.h"

#include <concepts>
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

// The record kept for the rest of the process; newHook below is the way to make one.
WindowHook* keepHook(WindowHook hook);

// The handler is a member function of Element (or of a base of it) that takes the
// slot's argument: void changed(HookArgument).
template <auto Method, class Element>
concept HookMethodOf =
    MemberOf<Method, Element> && std::same_as<decltype(&MemberThunk<Method>::call), HookCallback>;

// newHook<&ButtonElement::commandHook>(this). A member function of another class does
// not compile.
template <auto Method, class Element>
requires HookMethodOf<Method, Element> WindowHook* newHook(Element* element) {
    return keepHook(WindowHook{&MemberThunk<Method>::call, thunkTarget<Method>(element)});
}

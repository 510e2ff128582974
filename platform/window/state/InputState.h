// What the input side remembers between events, and the few ways it changes. It only
// keeps the state: InputRouter decides what a piece of input means, StandardScrollBars
// what a drag does, and WindowSystem when all of it is forgotten.
#pragma once

#include "platform/window/WindowServices.h"

#include <chrono>

// Buttons and keys that are down, the pointer and time of the latest input, the last
// press (for double clicks) and a scroll bar being dragged. The input router sets the
// buttons, keys, pointer, time and press; the standard scroll bars start and end a drag,
// and focus control ends one inside a window that is hidden or going; the rest reads.
class InputState {
  public:
    struct Press {
        HWND window = nullptr;
        UINT message = 0;
        POINT point{};
        std::chrono::steady_clock::time_point time{};
    };
    struct ScrollDrag {
        HWND window = nullptr; // the window whose scroll bar the pointer holds
        int bar = 0;
        int part = 0;
    };

    WPARAM buttons() const { return buttonFlags; }
    // A key as GetKeyState reports it: 0x80 while down, 0x01 while toggled on.
    unsigned char key(UINT virtualKey) const { return virtualKey < 256 ? keys[virtualKey] : 0; }
    POINT pointer() const { return pointerAt; }
    DWORD time() const { return latestTime; }
    const Press& lastPress() const { return press; }
    const ScrollDrag& scrollDrag() const { return drag; }

    void setButton(WPARAM flag, bool down);
    void setKey(UINT virtualKey, bool down);
    void toggleKey(UINT virtualKey);
    void setPointer(POINT screen) { pointerAt = screen; }
    void setTime(DWORD milliseconds) { latestTime = milliseconds; }
    void notePress(const Press& latest) { press = latest; }
    void forgetPress() { press.window = nullptr; }
    void beginScrollDrag(const ScrollDrag& started) { drag = started; }
    void endScrollDrag() { drag.window = nullptr; }
    // A window is going: the last press and a scroll-bar drag that name it are dropped.
    void forget(HWND window);

  private:
    WPARAM buttonFlags = 0;
    unsigned char keys[256] = {};
    POINT pointerAt{};
    DWORD latestTime = 0;
    Press press;
    ScrollDrag drag;
};

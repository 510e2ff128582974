// The process-wide state of the window manager: the table of windows behind the handles,
// the registered classes, the queues and timers, focus, activation and capture, the
// display backend and the clipboard. One thread uses it; nothing here is locked.
// Handles are slot numbers with a generation, so a stale handle finds nothing.
#pragma once

#include "platform/window/Clipboard.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/TimerList.h"
#include "platform/window/WindowRecord.h"

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

// What the input side remembers between events: buttons and keys that are down, the
// last press (for double clicks), the pointer, and a scroll bar being dragged.
struct InputState {
    WPARAM buttons = 0;
    unsigned char keys[256] = {};
    POINT pointer{};
    DWORD time = 0;
    HWND lastPressWindow = nullptr;
    UINT lastPressMessage = 0;
    POINT lastPressPoint{};
    std::chrono::steady_clock::time_point lastPressTime{};
    HWND scrollWindow = nullptr; // the window whose scroll bar the pointer holds
    int scrollBar = 0;
    int scrollPart = 0;
};

class WindowSystem {
  public:
    static constexpr std::size_t maximumWindows = 65534;

    WindowRecord* find(HWND window);
    // A new record with a fresh handle, or null when the table is full.
    WindowRecord* allocate();
    void release(HWND window);
    // The one walk over window trees: each live root in the order given, each window
    // followed by its subtree, siblings top first (z-order) or bottom first (painter's
    // order). Handles that find no window are skipped with their subtrees.
    enum class Siblings { TopFirst, BottomFirst };
    std::vector<HWND> walk(const std::vector<HWND>& roots, Siblings order);
    // Every live window, top-level ones in creation order, each followed by its subtree.
    std::vector<HWND> allWindows() { return walk(topLevels, Siblings::TopFirst); }

    DisplayBackend& backend();
    void setBackend(std::unique_ptr<DisplayBackend> backend);

    // Focus, activation and capture: read anywhere; set only by the calls in
    // FocusControl.cpp, which send the notifications, and dropped unannounced below.
    HWND focus() const { return focusWindow; }
    HWND active() const { return activeWindow; }
    HWND capture() const { return captureWindow; }
    void setFocus(HWND window) { focusWindow = window; }
    void setActive(HWND window) { activeWindow = window; }
    void setCapture(HWND window) { captureWindow = window; }
    // A window is going: its queued messages and timers, and focus, activation, capture,
    // a scroll-bar drag or the last press that name it, are dropped.
    void forgetWindow(HWND window);
    // Focus, activation, capture and the input state are dropped, unannounced.
    void forgetInput();
    // A message stamped with the time and pointer of the latest input.
    MSG stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

    std::vector<HWND> topLevels; // creation order
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    MessageQueue queue;
    TimerList timers;
    Clipboard clipboard;
    InputState input;

  private:
    HWND focusWindow = nullptr;
    HWND activeWindow = nullptr;
    HWND captureWindow = nullptr;
    struct Slot {
        std::unique_ptr<WindowRecord> record;
        unsigned generation = 0;
    };
    std::vector<Slot> slots;
    std::deque<std::size_t> freeSlots;
    std::unique_ptr<DisplayBackend> display;
};

// The one instance. It is never destroyed, so nothing depends on the order in which
// the process tears down its statics.
WindowSystem& windowSystem();

inline WindowRecord* findWindow(HWND window) {
    return windowSystem().find(window);
}

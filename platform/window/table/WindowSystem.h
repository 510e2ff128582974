// The process-wide state of the window manager: the table of windows behind the handles,
// the registered classes, the queues and timers, focus, activation and capture, the
// display backend and the clipboard. Each is private behind the operations below, so
// this header shows what each part of the window manager may change. One thread uses
// it; nothing is locked. Handles are slot numbers with a generation, so a stale handle
// finds nothing.
#pragma once

#include "platform/window/DisplayBackend.h"
#include "platform/window/state/Clipboard.h"
#include "platform/window/state/InputState.h"
#include "platform/window/state/MessageQueue.h"
#include "platform/window/state/TimerList.h"
#include "platform/window/state/WindowRecord.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class WindowSystem {
  public:
    static constexpr std::size_t maximumWindows = 65534;
    // The range class atoms are handed out of.
    static constexpr ATOM firstAtom = 0xC000;
    static constexpr ATOM lastAtom = 0xFFFE;

    // Asked for by nearly every call, so it is inline: a handle finds its slot by its low
    // word, and the record there when the slot holds exactly this handle.
    WindowRecord* find(HWND window) {
        // Slot number 0 wraps round past every slot.
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(window) & 0xFFFF) - 1;
        if (slot >= slots.size()) {
            return nullptr;
        }
        const Slot& s = slots[slot];
        return s.handle == reinterpret_cast<std::uintptr_t>(window) ? s.record.get() : nullptr;
    }
    // A new record with a fresh handle, or null when the table is full.
    WindowRecord* allocate();
    void release(HWND window);
    // Every record is released and the top-level list emptied; no window is told.
    void releaseAll();
    // The one walk over window trees: each live root in the order given, each window
    // followed by its subtree, siblings top first (z-order) or bottom first (painter's
    // order). Handles that find no window are skipped with their subtrees.
    enum class Siblings { TopFirst, BottomFirst };
    std::vector<HWND> walk(const std::vector<HWND>& roots, Siblings order);
    // Every live window, top-level ones in creation order, each followed by its subtree.
    std::vector<HWND> allWindows() { return walk(topLevelList, Siblings::TopFirst); }
    // True when window is parent or lies below it.
    bool isInside(HWND window, HWND parent);

    // Top-level windows, in creation order until SetWindowPos restacks them: added by
    // window creation, removed when a window goes, reordered by placement.
    const std::vector<HWND>& topLevels() const { return topLevelList; }
    void addTopLevel(HWND window) { topLevelList.push_back(window); }
    void removeTopLevel(HWND window);
    void restackTopLevel(HWND window, HWND insertAfter);

    // Registered classes: read anywhere; added and removed only by WindowClasses.cpp.
    const std::vector<std::unique_ptr<WindowClass>>& classes() const { return classList; }
    // Takes the class and gives it the next atom no live class holds, searching on from
    // the last one handed out; returns it, or 0 (the class dropped) when all are held.
    ATOM addClass(std::unique_ptr<WindowClass> windowClass);
    void removeClass(const WindowClass* windowClass);

    // The owners of the queues, the timers, the clipboard and the input state, each
    // changed only through its own operations.
    MessageQueue& queue() { return messages; }
    TimerList& timers() { return timerList; }
    Clipboard& clipboard() { return processClipboard; }
    InputState& input() { return inputState; }
    const InputState& input() const { return inputState; }

    DisplayBackend& backend();
    // Only the backend changes: what the windows' pictures need is the installer's task.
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
    // Classes, queues, timers and the clipboard are emptied, the input is forgotten and
    // the backend goes back to the default. The windows must be gone already; atoms go
    // on from the last one handed out.
    void forgetServices();
    // A message stamped with the time and pointer of the latest input.
    MSG stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

  private:
    std::vector<HWND> topLevelList;
    std::vector<std::unique_ptr<WindowClass>> classList;
    ATOM nextAtom = firstAtom;
    MessageQueue messages;
    TimerList timerList;
    Clipboard processClipboard;
    InputState inputState;
    HWND focusWindow = nullptr;
    HWND activeWindow = nullptr;
    HWND captureWindow = nullptr;
    struct Slot {
        std::unique_ptr<WindowRecord> record;
        // The record's handle while the slot holds one, else 0 (no handle's value).
        std::uint32_t handle = 0;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::deque<std::size_t> freeSlots;
    std::unique_ptr<DisplayBackend> display;
};

// The z-order rule shared by top-level windows and each parent's children: the window
// goes to the top, to the bottom, or just below insertAfter when that is in the list.
void restackSiblings(std::vector<HWND>& siblings, HWND window, HWND insertAfter);

// The one instance (made in calls/WindowSystemInstance.cpp). It is never destroyed, so
// nothing depends on the order in which the process tears down its statics.
WindowSystem& windowSystem();

inline WindowRecord* findWindow(HWND window) {
    return windowSystem().find(window);
}

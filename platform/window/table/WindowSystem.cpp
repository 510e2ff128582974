// The handle table, the top-level list, the classes and their atoms, and the resets. A
// handle is (generation << 16) | (slot + 1). Freed slots are reused oldest first, so a
// generation wraps only after thousands of windows in one slot; the value stays below
// 2^31, so it survives a trip through a 32-bit integer.
#include "platform/window/table/WindowSystem.h"

#include "platform/window/NullDisplay.h"

#include <algorithm>
#include <cstdint>

namespace {

// The low word holds the slot plus 1, so slot 0 in generation 1 gives 0x10001, and find subtracts
// the 1 again. With maximumWindows at 65534 the sum is at most 0xFFFE and never spills into the
// generation above it.
HWND makeHandle(std::size_t slot, unsigned generation) {
    std::uintptr_t value = (static_cast<std::uintptr_t>(generation & 0x7FFF) << 16) | (slot + 1);
    return reinterpret_cast<HWND>(value);
}

bool atomInUse(const std::vector<std::unique_ptr<WindowClass>>& classes, ATOM atom) {
    return std::any_of(classes.begin(), classes.end(),
                       [atom](const auto& c) { return c->atom == atom; });
}

} // namespace

// Climbs the parent links from the window itself, so a window counts as inside itself. A handle
// that finds no window gives false, even when both arguments are equal.
bool WindowSystem::isInside(HWND window, HWND parent) {
    for (WindowRecord* w = find(window); w != nullptr; w = find(w->parent)) {
        if (w->handle == parent) {
            return true;
        }
    }
    return false;
}

WindowRecord* WindowSystem::allocate() {
    std::size_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.front();
        freeSlots.pop_front();
    } else if (slots.size() < maximumWindows) {
        slot = slots.size();
        // Growing the vector may move the slots, but each record is a heap object of its own, so
        // WindowRecord pointers already handed out stay valid.
        slots.emplace_back();
    } else {
        return nullptr;
    }
    Slot& s = slots[slot];
    // The generation moves on at each reuse, so handles from the slot's previous window no longer
    // match. After 0x7FFF the mask gives 0, which is skipped: slot 0 in generation 0 would have
    // the handle 1, the value of HWND_BOTTOM.
    s.generation = (s.generation + 1) & 0x7FFF;
    if (s.generation == 0) {
        s.generation = 1;
    }
    s.record = std::make_unique<WindowRecord>();
    s.record->handle = makeHandle(slot, s.generation);
    s.handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(s.record->handle));
    return s.record.get();
}

void WindowSystem::release(HWND window) {
    // A stale or null handle stops here. Otherwise a second release would queue the slot twice,
    // and two windows could later share it.
    if (find(window) == nullptr) {
        return;
    }
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(window) & 0xFFFF) - 1;
    // The handle goes first: while the record is destroyed, it already finds nothing.
    slots[slot].handle = 0;
    slots[slot].record.reset();
    // Only the table entry is given up here; topLevelList and the focus, activation and capture
    // fields are left to removeTopLevel and forgetWindow.
    freeSlots.push_back(slot);
}

void WindowSystem::releaseAll() {
    // The walk returns its own list, gathered before the first release, so releasing a parent does
    // not hide its children from the loop. It starts from topLevelList, which is therefore cleared
    // last.
    for (HWND h : allWindows()) {
        release(h);
    }
    topLevelList.clear();
}

std::vector<HWND> WindowSystem::walk(const std::vector<HWND>& roots, Siblings order) {
    std::vector<HWND> out;
    // A stack: what is pushed last comes out first. Children are kept topmost first.
    std::vector<HWND> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        HWND h = pending.back();
        pending.pop_back();
        WindowRecord* r = find(h);
        if (r == nullptr) {
            continue;
        }
        out.push_back(h);
        // For a window A with children B (top) and C, C is pushed before B, so B and its whole
        // subtree come out before C. Pushing in stored order reverses the siblings, but A still
        // precedes both.
        if (order == Siblings::TopFirst) {
            pending.insert(pending.end(), r->children.rbegin(), r->children.rend());
        } else {
            pending.insert(pending.end(), r->children.begin(), r->children.end());
        }
    }
    return out;
}

void WindowSystem::removeTopLevel(HWND window) {
    topLevelList.erase(std::remove(topLevelList.begin(), topLevelList.end(), window),
                       topLevelList.end());
}

void WindowSystem::restackTopLevel(HWND window, HWND insertAfter) {
    restackSiblings(topLevelList, window, insertAfter);
}

void restackSiblings(std::vector<HWND>& siblings, HWND window, HWND insertAfter) {
    // Taking the window out first keeps it from being listed twice, and lets a window not yet in
    // the list be added by the same path.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(window);
        return;
    }
    // The search has to follow the erase, which invalidates iterators. In [A, B, C], moving A
    // below C leaves [B, C] and then gives [B, C, A]. An insertAfter that is absent, or is the
    // window itself, puts the window on top.
    auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST ||
        at == siblings.end()) {
        siblings.insert(siblings.begin(), window);
    } else {
        siblings.insert(at + 1, window);
    }
}

// Once the range has gone round, an unregistered class's atom comes back into use.
ATOM WindowSystem::addClass(std::unique_ptr<WindowClass> windowClass) {
    constexpr int rangeSize = lastAtom - firstAtom + 1;
    // One lap over the 16383 values is enough to find a free atom if there is one.
    for (int tried = 0; tried < rangeSize; ++tried) {
        ATOM candidate = nextAtom;
        // The position advances even past a held atom, and 0xFFFE is followed by 0xC000 again.
        nextAtom = candidate >= lastAtom ? firstAtom : static_cast<ATOM>(candidate + 1);
        if (candidate >= firstAtom && candidate <= lastAtom && !atomInUse(classList, candidate)) {
            windowClass->atom = candidate;
            classList.push_back(std::move(windowClass));
            return candidate;
        }
    }
    return 0;
}

// Matches by address and destroys the class, so the caller's pointer dangles afterwards.
void WindowSystem::removeClass(const WindowClass* windowClass) {
    classList.erase(std::remove_if(classList.begin(), classList.end(),
                                   [windowClass](const auto& c) { return c.get() == windowClass; }),
                    classList.end());
}

DisplayBackend& WindowSystem::backend() {
    // The default is made on first use, which is also how setBackend(nullptr) takes effect. A
    // reference returned here lasts only until the next setBackend.
    if (!display) {
        display = std::make_unique<NullDisplay>();
    }
    return *display;
}

void WindowSystem::setBackend(std::unique_ptr<DisplayBackend> backend) {
    display = std::move(backend);
}

void WindowSystem::forgetWindow(HWND window) {
    messages.forget(window);
    timerList.forget(window);
    inputState.forget(window);
    // The loop goes over the members' addresses so that it can clear them in place, and it runs to
    // the end because one window may hold all three.
    for (HWND* kept : {&focusWindow, &activeWindow, &captureWindow}) {
        if (*kept == window) {
            *kept = nullptr;
        }
    }
}

void WindowSystem::forgetInput() {
    inputState = InputState{};
    focusWindow = nullptr;
    activeWindow = nullptr;
    captureWindow = nullptr;
}

void WindowSystem::forgetServices() {
    classList.clear();
    messages.clear();
    timerList.clear();
    processClipboard.reset();
    forgetInput();
    setBackend(nullptr);
}

MSG WindowSystem::stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    return MSG{window, message, wParam, lParam, inputState.time(), inputState.pointer()};
}

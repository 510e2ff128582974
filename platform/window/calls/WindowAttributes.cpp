// Window longs, window text and the questions about the window tree. Text goes through
// WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH so that a subclass can answer for it;
// DefWindowProcW keeps the text itself.
#include "platform/window/calls/WindowClasses.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include "platform/gdi/RectMath.h"

#include <algorithm>
#include <cstring>

namespace {

// Stores a new style word and repaints according to how WS_VISIBLE changed. If that bit stays the
// same, nothing is invalidated here, whatever other bits differ.
void applyStyle(WindowRecord& w, LONG_PTR value) {
    DWORD style = static_cast<DWORD>(value);
    // A child stays a child: its place in the tree does not follow a style word.
    if (w.parent != nullptr) {
        // For example, a child given just WS_VISIBLE (0x10000000) ends up with 0x50000000.
        style |= WS_CHILD;
    }
    bool wasShown = (w.style & WS_VISIBLE) != 0;
    // Measured while the old style still stands: once the window is hidden, the area it used to
    // cover could no longer be asked for.
    RECT covered = geometry::visibleInImage(windowSystem(), w.handle, true);
    w.style = style;
    bool shown = (style & WS_VISIBLE) != 0;
    // Hiding leaves a hole that other windows must fill, so the old area is invalidated; showing
    // needs this window itself painted whole.
    if (wasShown && !shown) {
        painting::invalidateUncovered(windowSystem(), w.handle, covered);
    } else if (!wasShown && shown) {
        painting::invalidateWhole(windowSystem(), w.handle);
    }
}

// The index is a byte offset and the whole value must fit. With 16 extra bytes and an 8-byte
// LONG_PTR, index 8 fits (8 + 8 = 16) and 9 does not. Negative indexes go first, since the cast
// would turn them into huge numbers.
LONG_PTR* extraSlot(WindowRecord& w, int index) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w.extra.size()) {
        return nullptr;
    }
    return reinterpret_cast<LONG_PTR*>(w.extra.data() + index);
}

} // namespace

// Returns the value that was there before. Zero also means failure, so a caller cannot tell it
// from an old value of zero.
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return 0;
    }
    // Read before the switch, because each case overwrites what it would have to return.
    LONG_PTR old = GetWindowLongW(window, index);
    switch (index) {
    case GWL_WNDPROC:
        // A window must keep a procedure to receive messages, so null is refused and the present
        // one stays.
        if (value == 0) {
            return 0;
        }
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_ID:
        w->id = value;
        break;
    case GWL_STYLE:
        applyStyle(*w, value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    default:
        if (index >= 0) {
            LONG_PTR* slot = extraSlot(*w, index);
            if (slot == nullptr) {
                return 0;
            }
            std::memcpy(slot, &value, sizeof value);
        }
        return old;
    }
    return old;
}

LONG_PTR GetWindowLongW(HWND window, int index) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent);
    default: {
        LONG_PTR* slot = extraSlot(*w, index);
        if (slot == nullptr) {
            return 0;
        }
        LONG_PTR value;
        // Copied by bytes because the offset need not be aligned for a LONG_PTR; index 4 is
        // accepted if enough bytes follow. SetWindowLongW writes the same way.
        std::memcpy(&value, slot, sizeof value);
        return value;
    }
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    return SetWindowLongW(window, index, value);
}
LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    return GetWindowLongW(window, index);
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (findWindow(window) == nullptr) {
        return FALSE;
    }
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int bufferCount) {
    if (findWindow(window) == nullptr || buffer == nullptr || bufferCount <= 0) {
        return 0;
    }
    // Ended before the message goes out, so a procedure that writes nothing leaves the caller an
    // empty string.
    buffer[0] = 0;
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(bufferCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL IsWindow(HWND window) {
    return findWindow(window) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    return geometry::isShown(windowSystem(), window) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND window) {
    return (window != parent && findWindow(parent) != nullptr &&
            windowSystem().isInside(window, parent))
               ? TRUE
               : FALSE;
}

HWND GetParent(HWND window) {
    WindowRecord* w = findWindow(window);
    return w == nullptr ? nullptr : w->parent;
}

// Moves a child from one parent to another; a top-level window is refused. The isInside test
// prevents a loop in the tree: if A holds B, A cannot be put into B.
HWND SetParent(HWND window, HWND newParent) {
    WindowRecord* w = findWindow(window);
    WindowRecord* p = findWindow(newParent);
    if (w == nullptr || p == nullptr || w->parent == nullptr ||
        windowSystem().isInside(newParent, window)) {
        return nullptr;
    }
    HWND old = w->parent;
    // Must be taken before the window leaves its old parent, since its place in the image follows
    // from the tree.
    RECT covered = geometry::visibleInImage(windowSystem(), window, true);
    if (WindowRecord* o = findWindow(old)) {
        auto& list = o->children;
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
        painting::invalidateFrom(windowSystem(), old, covered, true);
    }
    w->parent = newParent;
    // The front of the list is the top of the z-order, so the window arrives above its new
    // siblings. Its rect is not converted: a child at 10,10 stands at 10,10 in the new parent.
    p->children.insert(p->children.begin(), window);
    painting::invalidateWhole(windowSystem(), window);
    return old;
}

namespace {

// Hands out the live list, not a copy, so the pointer must not be kept across changes to the tree.
// Null means the parent's record is gone.
const std::vector<HWND>* siblingsOf(WindowRecord& w) {
    if (w.parent == nullptr) {
        return &windowSystem().topLevels();
    }
    WindowRecord* p = findWindow(w.parent);
    return p == nullptr ? nullptr : &p->children;
}

} // namespace

HWND GetWindow(HWND window, UINT command) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return nullptr;
    }
    if (command == GW_CHILD) {
        return w->children.empty() ? nullptr : w->children.front();
    }
    if (command == GW_OWNER) {
        return nullptr;
    }
    const std::vector<HWND>* list = siblingsOf(*w);
    if (list == nullptr || list->empty()) {
        return nullptr;
    }
    // With siblings A, B, C, the next of B is C, the previous is A, and the next of C is null. A
    // window not found in its list has neither neighbour.
    auto it = std::find(list->begin(), list->end(), window);
    switch (command) {
    case GW_HWNDFIRST:
        return list->front();
    case GW_HWNDLAST:
        return list->back();
    case GW_HWNDNEXT:
        return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    if (callback == nullptr) {
        return FALSE;
    }
    if (parent == nullptr) {
        return EnumWindows(callback, lParam);
    }
    if (findWindow(parent) == nullptr) {
        return FALSE;
    }
    // every descendant, each before its own children, siblings in z-order (top first)
    const std::vector<HWND> ordered =
        windowSystem().walk(findWindow(parent)->children, WindowSystem::Siblings::TopFirst);
    // The callback may destroy windows still waiting in this list, so each handle is looked up
    // again before use. A callback that returns FALSE ends the walk, yet the result remains TRUE.
    for (HWND h : ordered) {
        if (findWindow(h) != nullptr && !callback(h, lParam)) {
            break;
        }
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    if (callback == nullptr) {
        return FALSE;
    }
    // Works on a copy because a callback that creates or destroys top-level windows would change
    // the list under the loop.
    for (HWND h : std::vector<HWND>(windowSystem().topLevels())) {
        if (findWindow(h) != nullptr && !callback(h, lParam)) {
            break;
        }
    }
    return TRUE;
}

// A null argument matches everything, while an unknown class name ends the search at once. Titles
// are compared exactly, case included, with the text in the record; no WM_GETTEXT is sent, so a
// subclass is not asked.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    const WindowClass* cls = nullptr;
    if (className != nullptr) {
        cls = findWindowClass(className);
        if (cls == nullptr) {
            return nullptr;
        }
    }
    for (HWND h : windowSystem().topLevels()) {
        WindowRecord* w = findWindow(h);
        if (w == nullptr || (cls != nullptr && w->windowClass != cls)) {
            continue;
        }
        if (windowName != nullptr && w->text != windowName) {
            continue;
        }
        return h;
    }
    return nullptr;
}

// Looks at direct children, not deeper ones. If several share an id, the topmost is returned.
HWND GetDlgItem(HWND parent, int id) {
    WindowRecord* p = findWindow(parent);
    if (p == nullptr) {
        return nullptr;
    }
    for (HWND h : p->children) {
        WindowRecord* c = findWindow(h);
        if (c != nullptr && c->id == id) {
            return h;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    WindowRecord* w = findWindow(window);
    // The id is stored as wide as a LONG_PTR and is cut to an int here.
    return w == nullptr ? 0 : static_cast<int>(w->id);
}

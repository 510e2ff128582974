// RegisterClassW and its companions. Classes live until they are unregistered; a window
// keeps a pointer to its class, so a class still used by a window cannot be removed.
#include "platform/window/calls/WindowClasses.h"

#include "platform/window/table/WindowSystem.h"

#include <algorithm>
#include <cstdint>

namespace {

// An atom travels in the pointer's own value: 0xC001 is an atom, not an address to read. Null
// passes this test too, so callers rule it out first.
bool isAtom(LPCWSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

// Folds ASCII letters only, 'A' (65) to 'a' (97); accented letters keep their case and must match
// exactly.
char16_t fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Stops at the end of b before reading past it. The last test rejects a longer b: "Edit" against
// "EditBox" leaves b[4] at 'B'.
bool sameName(const std::u16string& a, LPCWSTR b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == 0 || fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return b[i] == 0;
}

} // namespace

const WindowClass* findWindowClass(LPCWSTR nameOrAtom) {
    if (nameOrAtom == nullptr) {
        return nullptr;
    }
    for (const auto& c : windowSystem().classes()) {
        // The atom test decides first, so that sameName never reads through an atom.
        if (isAtom(nameOrAtom) ? c->atom == reinterpret_cast<std::uintptr_t>(nameOrAtom)
                               : sameName(c->name, nameOrAtom)) {
            return c.get();
        }
    }
    return nullptr;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    // The atom check must come before the first character is read. Extra bytes from 0 to 4096 are
    // accepted.
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || isAtom(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == 0 || windowClass->cbWndExtra < 0 ||
        windowClass->cbWndExtra > 4096) {
        return 0;
    }
    // Names are compared without ASCII case, so "EDIT" is refused once "Edit" exists.
    if (findWindowClass(windowClass->lpszClassName) != nullptr) {
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = windowClass->lpszClassName;
    c->info = *windowClass;
    c->info.lpszClassName = nullptr; // the caller's text may not outlive the class
    c->info.lpszMenuName = nullptr;
    return windowSystem().addClass(std::move(c));
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    const WindowClass* c = findWindowClass(className);
    if (c == nullptr) {
        return FALSE;
    }
    WindowSystem& ws = windowSystem();
    for (HWND h : ws.allWindows()) {
        if (ws.find(h)->windowClass == c) {
            return FALSE;
        }
    }
    ws.removeClass(c);
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass) {
    const WindowClass* c = findWindowClass(className);
    if (c == nullptr || windowClass == nullptr) {
        return FALSE;
    }
    *windowClass = c->info;
    // Points into the class's own name, so it is good only while the class stays registered.
    windowClass->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR buffer, int bufferCount) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || buffer == nullptr || bufferCount <= 0) {
        return 0;
    }
    const std::u16string& name = w->windowClass->name;
    // One place is kept for the terminator: "Button" in a buffer of 4 becomes "But" and returns 3.
    int n = std::min<int>(static_cast<int>(name.size()), bufferCount - 1);
    std::copy(name.begin(), name.begin() + n, buffer);
    buffer[n] = 0;
    return n;
}

// Focus follows the handheld's rules: one focus window at a time, the old one hears
// WM_KILLFOCUS (with the new one in wParam) before the new one hears WM_SETFOCUS. Every
// step looks the windows up again, because a handler may destroy either of them.
#include "platform/window/input/FocusControl.h"

#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

namespace focus {

namespace {

// Every change of the focus window is made here and nowhere else, so that whatever must
// hear of focus changes beyond the two windows concerned has one place to listen.
void changeFocus(HWND window) {
    windowSystem().setFocus(window);
}

} // namespace

void activate(HWND top, WORD how) {
    WindowSystem& ws = windowSystem();
    WindowRecord* t = findWindow(top);
    if (t == nullptr || t->parent != nullptr || ws.active() == top || t->destroying) {
        return;
    }
    HWND old = ws.active();
    ws.setActive(top);
    if (findWindow(old) != nullptr) {
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    }
    if (findWindow(top) != nullptr && ws.active() == top) {
        SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    }
}

void deactivate(HWND top) {
    WindowSystem& ws = windowSystem();
    if (ws.active() != top || findWindow(top) == nullptr) {
        return;
    }
    ws.setActive(nullptr);
    SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
}

void leaveSubtree(HWND window) {
    WindowSystem& ws = windowSystem();
    if (ws.capture() != nullptr && ws.isInside(ws.capture(), window)) {
        HWND old = ws.capture();
        ws.setCapture(nullptr);
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    HWND dragged = ws.input().scrollDrag().window;
    if (dragged != nullptr && ws.isInside(dragged, window)) {
        ws.input().endScrollDrag();
    }
    if (ws.focus() != nullptr && ws.isInside(ws.focus(), window)) {
        HWND old = ws.focus();
        changeFocus(nullptr);
        SendMessageW(old, WM_KILLFOCUS, 0, 0);
    }
    if (ws.active() == window) {
        deactivate(window);
    }
}

bool enabledChain(HWND window) {
    for (WindowRecord* w = findWindow(window); w != nullptr; w = findWindow(w->parent)) {
        if (w->style & WS_DISABLED) {
            return false;
        }
    }
    return findWindow(window) != nullptr;
}

} // namespace focus

HWND SetFocus(HWND window) {
    WindowSystem& ws = windowSystem();
    HWND old = ws.focus();
    if (window == nullptr) {
        focus::changeFocus(nullptr);
        if (findWindow(old) != nullptr) {
            SendMessageW(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    WindowRecord* w = findWindow(window);
    if (w == nullptr || w->destroying) {
        return nullptr;
    }
    if (old == window) {
        return old;
    }
    HWND top = geometry::topLevelOf(window);
    if (ws.active() != top) {
        focus::activate(top, WA_ACTIVE);
        old = ws.focus();
        if (old == window || findWindow(window) == nullptr) {
            return old;
        }
    }
    if (findWindow(old) != nullptr) {
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (findWindow(window) == nullptr) {
        return old;
    }
    focus::changeFocus(window);
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(findWindow(old) ? old : nullptr), 0);
    return old;
}

HWND GetFocus() {
    return windowSystem().focus();
}

HWND SetActiveWindow(HWND window) {
    HWND old = windowSystem().active();
    WindowRecord* w = findWindow(window);
    if (w == nullptr || w->parent != nullptr) {
        return nullptr;
    }
    focus::activate(window, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return windowSystem().active();
}
HWND GetForegroundWindow() {
    return windowSystem().active();
}
BOOL SetForegroundWindow(HWND window) {
    return SetActiveWindow(window) != nullptr || windowSystem().active() == window;
}

HWND SetCapture(HWND window) {
    WindowSystem& ws = windowSystem();
    HWND old = ws.capture();
    if (findWindow(window) == nullptr) {
        return nullptr;
    }
    ws.setCapture(window);
    if (old != nullptr && old != window && findWindow(old) != nullptr) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return old;
}

BOOL ReleaseCapture() {
    WindowSystem& ws = windowSystem();
    HWND old = ws.capture();
    ws.setCapture(nullptr);
    if (findWindow(old) != nullptr) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return windowSystem().capture();
}

BOOL EnableWindow(HWND window, BOOL enable) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if ((enable != FALSE) == !wasDisabled) {
        return wasDisabled;
    }
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
    }
    if (!enable) {
        WindowSystem& ws = windowSystem();
        if (ws.focus() != nullptr && ws.isInside(ws.focus(), window)) {
            SetFocus(nullptr);
        }
        if (ws.capture() != nullptr && ws.isInside(ws.capture(), window)) {
            ReleaseCapture();
        }
    }
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    WindowRecord* w = findWindow(window);
    return (w != nullptr && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// The focus, activation, capture and enabling calls of the public API. The messages each
// change sends, and the order they go in, are FocusControl's; these calls look the
// windows up in the one table and hand it on.
#include "platform/window/input/FocusControl.h"

#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

// Returns the window that had the focus before, or null when the target is unknown or being
// destroyed. Every message sent on the way can run code that destroys windows, so handles are
// looked up again after each step.
HWND SetFocus(HWND window) {
    WindowSystem& ws = windowSystem();
    HWND old = ws.focus();
    if (window == nullptr) {
        focus::changeFocus(ws, nullptr);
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
    HWND top = geometry::topLevelOf(windowSystem(), window);
    // The focus belongs inside the active top-level window, so that one is activated first.
    // Activation can move the focus itself, as DefWindowProcW does on WM_ACTIVATE, so old is read
    // again. If the focus has then reached the target, or the target is gone, nothing is left to
    // do.
    if (ws.active() != top) {
        focus::activate(ws, top, WA_ACTIVE);
        old = ws.focus();
        if (old == window || findWindow(window) == nullptr) {
            return old;
        }
    }
    if (findWindow(old) != nullptr) {
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    // The handler of WM_KILLFOCUS may have destroyed the window that was to get the focus.
    if (findWindow(window) == nullptr) {
        return old;
    }
    focus::changeFocus(ws, window);
    // The old window may have died since, in which case null is passed instead of a stale handle.
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(findWindow(old) ? old : nullptr), 0);
    return old;
}

HWND GetFocus() {
    return windowSystem().focus();
}

HWND SetActiveWindow(HWND window) {
    HWND old = windowSystem().active();
    WindowRecord* w = findWindow(window);
    // Only a top-level window can be active; a child's handle gives null and changes nothing.
    if (w == nullptr || w->parent != nullptr) {
        return nullptr;
    }
    focus::activate(windowSystem(), window, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return windowSystem().active();
}
HWND GetForegroundWindow() {
    return windowSystem().active();
}
BOOL SetForegroundWindow(HWND window) {
    // SetActiveWindow also returns null when it succeeds but no window was active before, so the
    // second test looks at the outcome.
    return SetActiveWindow(window) != nullptr || windowSystem().active() == window;
}

HWND SetCapture(HWND window) {
    WindowSystem& ws = windowSystem();
    HWND old = ws.capture();
    if (findWindow(window) == nullptr) {
        return nullptr;
    }
    // Set before the old holder is told, so GetCapture already names the new window inside
    // WM_CAPTURECHANGED. Capturing again for the same window sends nothing.
    ws.setCapture(window);
    if (old != nullptr && old != window && findWindow(old) != nullptr) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return old;
}

BOOL ReleaseCapture() {
    WindowSystem& ws = windowSystem();
    HWND old = ws.capture();
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds no
    // holder and does not recurse.
    ws.setCapture(nullptr);
    if (findWindow(old) != nullptr) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return windowSystem().capture();
}

// Returns the former state, nonzero if the window was disabled, and not whether the call worked.
// Asking for the state it already has sends no message.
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
    // Focus and capture held by the window or by one inside it are given up before WM_ENABLE is
    // sent, so a disabled window does not go on getting keys and captured mouse input.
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
    // Looks at the window's own style only: a child of a disabled parent still counts as enabled.
    return (w != nullptr && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// Focus follows the handheld's rules: one focus window at a time, the old one hears
// WM_KILLFOCUS (with the new one in wParam) before the new one hears WM_SETFOCUS. Every
// step looks the windows up again, because a handler may destroy either of them.
#include "platform/window/input/FocusControl.h"

#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

namespace focus {

// Every change of the focus window is made here and nowhere else, so that whatever must
// hear of focus changes beyond the two windows concerned has one place to listen.
void changeFocus(WindowSystem& windows, HWND window) {
    windows.setFocus(window);
}

void activate(WindowSystem& windows, HWND top, WORD how) {
    WindowRecord* t = windows.find(top);
    if (t == nullptr || t->parent != nullptr || windows.active() == top || t->destroying) {
        return;
    }
    HWND old = windows.active();
    windows.setActive(top);
    if (windows.find(old) != nullptr) {
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    }
    if (windows.find(top) != nullptr && windows.active() == top) {
        SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    }
}

void deactivate(WindowSystem& windows, HWND top) {
    if (windows.active() != top || windows.find(top) == nullptr) {
        return;
    }
    windows.setActive(nullptr);
    SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
}

void leaveSubtree(WindowSystem& windows, HWND window) {
    if (windows.capture() != nullptr && windows.isInside(windows.capture(), window)) {
        HWND old = windows.capture();
        windows.setCapture(nullptr);
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    HWND dragged = windows.input().scrollDrag().window;
    if (dragged != nullptr && windows.isInside(dragged, window)) {
        windows.input().endScrollDrag();
    }
    if (windows.focus() != nullptr && windows.isInside(windows.focus(), window)) {
        HWND old = windows.focus();
        changeFocus(windows, nullptr);
        SendMessageW(old, WM_KILLFOCUS, 0, 0);
    }
    if (windows.active() == window) {
        deactivate(windows, window);
    }
}

bool enabledChain(WindowSystem& windows, HWND window) {
    for (WindowRecord* w = windows.find(window); w != nullptr; w = windows.find(w->parent)) {
        if (w->style & WS_DISABLED) {
            return false;
        }
    }
    return windows.find(window) != nullptr;
}

} // namespace focus

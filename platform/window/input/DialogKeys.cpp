// Every program gets the dialog-style keys without asking: the handheld's programs call
// the dialog manager from their own loops, and this one's loop is fixed, so the window
// manager applies the same rules as it dispatches. Only Tab, Enter, Esc and the buddy
// arrows are looked at; every other key reaches its window untouched. A navigation key
// also shows the window's keyboard cues. The controls are known only by their messages
// (the built-in ones' numbers come from CommonControls.h).
#include "platform/window/input/DialogKeys.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/input/FocusControl.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include <string>
#include <vector>

namespace dialogkeys {

namespace {

LRESULT dialogCode(HWND window, const MSG* message) {
    return SendMessageW(window, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                        reinterpret_cast<LPARAM>(message));
}

bool usable(WindowSystem& windows, HWND window) {
    return IsWindowVisible(window) && focus::enabledChain(windows, window);
}

// WS_TABSTOP marks a tab stop. A box that takes typed text is one as well, even when a
// program replaced its style word without the bit: a person must be able to reach every
// place they can type into. A display only (a progress bar, a label) never is.
bool isTabStop(WindowSystem& windows, HWND child) {
    if (!usable(windows, child)) {
        return false;
    }
    LRESULT code = dialogCode(child, nullptr);
    if (code & DLGC_STATIC) {
        return false;
    }
    return (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) || (code & DLGC_WANTCHARS);
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        children.push_back(c);
    }
    return children;
}

bool isUpDown(HWND window) {
    char16_t name[32] = {};
    GetClassNameW(window, name, 32);
    return std::u16string(name) == UPDOWN_CLASSW;
}

// The up-down control whose buddy the window is, as UDM_GETBUDDY tells.
HWND upDownOfBuddy(WindowSystem& windows, HWND buddy) {
    HWND parent = GetParent(buddy);
    if (parent == nullptr) {
        return nullptr;
    }
    for (HWND sibling : childrenOf(parent)) {
        if (sibling != buddy && isUpDown(sibling) && usable(windows, sibling) &&
            reinterpret_cast<HWND>(SendMessageW(sibling, UDM_GETBUDDY, 0, 0)) == buddy) {
            return sibling;
        }
    }
    return nullptr;
}

// Tab into a box that answers DLGC_HASSETSEL selects its whole text, so what is typed
// next replaces it.
void tabTo(WindowSystem& windows, HWND top, HWND from, bool previous) {
    HWND next = nextTabStop(windows, top, from, previous);
    if (next == nullptr || next == from) {
        return;
    }
    SetFocus(next);
    if (GetFocus() == next && (dialogCode(next, nullptr) & DLGC_HASSETSEL)) {
        SendMessageW(next, EM_SETSEL, 0, -1);
    }
}

void press(WindowSystem& windows, HWND button) {
    if (button != nullptr && usable(windows, button)) {
        SendMessageW(button, BM_CLICK, 0, 0);
    }
}

bool isRepeat(const MSG& message) {
    return (message.lParam & (LPARAM(1) << 30)) != 0;
}

bool keyDown(WindowSystem& windows, const MSG& message, HWND top, LRESULT code) {
    switch (message.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) {
            return false;
        }
        tabTo(windows, top, message.hwnd, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_RETURN:
        if (code & DLGC_WANTMESSAGE) {
            return false;
        }
        // A held Enter presses once; each press of a button may start a long run.
        if (!isRepeat(message)) {
            bool isPushButton = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
            press(windows, isPushButton ? message.hwnd : defaultButton(top));
        }
        return true;
    case VK_ESCAPE:
        return (code & DLGC_WANTMESSAGE) == 0; // there is nothing to cancel
    default:
        return false;
    }
}

// The characters that go with the keys above: typed by the display or made by
// TranslateMessage, they reach the control only when it kept the key.
bool character(const MSG& message, LRESULT code) {
    switch (message.wParam) {
    case u'\t':
        return (code & DLGC_WANTTAB) == 0;
    case u'\r':
    case 0x1B:
        return (code & DLGC_WANTMESSAGE) == 0;
    default:
        return false;
    }
}

bool isDialogKey(const MSG& message) {
    if (message.message == WM_CHAR) {
        return message.wParam == u'\t' || message.wParam == u'\r' || message.wParam == 0x1B;
    }
    return message.message == WM_KEYDOWN &&
           (message.wParam == VK_TAB || message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

// Tab, the arrows, and Enter or Space where they press a button: keys a person steers
// by, so from the first of them on the window shows where its focus is.
bool isNavigationKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    switch (message.wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    case VK_SPACE:
    case VK_RETURN: {
        LRESULT code = dialogCode(message.hwnd, &message);
        const LRESULT pressable = DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
        return (code & pressable) || (message.wParam == VK_RETURN && !(code & DLGC_WANTMESSAGE));
    }
    default:
        return false;
    }
}

void showFocusCues(HWND window) {
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

} // namespace

HWND nextTabStop(WindowSystem& windows, HWND top, HWND from, bool previous) {
    std::vector<HWND> children = childrenOf(top);
    const int count = static_cast<int>(children.size());
    // Start from the child of top that holds from; from top itself, before the first.
    HWND at = from;
    while (at != nullptr && GetParent(at) != top) {
        at = GetParent(at);
    }
    int start = previous ? count : -1;
    for (int i = 0; i < count; ++i) {
        if (children[static_cast<std::size_t>(i)] == at) {
            start = i;
        }
    }
    for (int step = 1; step <= count; ++step) {
        int i = ((start + (previous ? -step : step)) % count + count) % count;
        if (isTabStop(windows, children[static_cast<std::size_t>(i)])) {
            return children[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

HWND defaultButton(HWND top) {
    LRESULT named = SendMessageW(top, DM_GETDEFID, 0, 0);
    if (HIWORD(named) == DC_HASDEFID) {
        if (HWND button = GetDlgItem(top, LOWORD(named))) {
            return button;
        }
    }
    HWND only = nullptr;
    int pushButtons = 0;
    for (HWND child : childrenOf(top)) {
        LRESULT code = dialogCode(child, nullptr);
        if (code & DLGC_DEFPUSHBUTTON) {
            return child;
        }
        if (code & DLGC_UNDEFPUSHBUTTON) {
            only = child;
            ++pushButtons;
        }
    }
    return pushButtons == 1 ? only : nullptr;
}

bool handled(WindowSystem& windows, const MSG& message) {
    HWND target = message.hwnd;
    if (windows.find(target) == nullptr) {
        return false;
    }
    if (isNavigationKey(message)) {
        showFocusCues(target);
        if (windows.find(target) == nullptr) {
            return true;
        }
    }
    bool arrow = message.wParam == VK_UP || message.wParam == VK_DOWN;
    if (arrow && (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
        // The buddy's arrows belong to its up-down, as a held arrow button does.
        HWND arrows = upDownOfBuddy(windows, target);
        if (arrows == nullptr) {
            return false;
        }
        SendMessageW(arrows, message.message, message.wParam, message.lParam);
        return true;
    }
    if (!isDialogKey(message)) {
        return false;
    }
    // A window with no tab stop at all (a drawing surface) keeps every key for itself.
    HWND top = geometry::topLevelOf(windows, target);
    if (nextTabStop(windows, top, top, false) == nullptr) {
        return false;
    }
    LRESULT code = dialogCode(target, &message);
    if (windows.find(target) == nullptr || windows.find(top) == nullptr) {
        return true;
    }
    return message.message == WM_CHAR ? character(message, code)
                                      : keyDown(windows, message, top, code);
}

} // namespace dialogkeys

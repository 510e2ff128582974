// The main window's wrapper: class registration, the frame kinds, the icons, and the
// main window's message handling (quit on destroy, activation, the close question,
// background erasing and the reflection of child notifications). Child controls handle
// their reflected notifications in their own classes.
#include "ui/FormWindow.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"
#include "ui/Instance.h"

namespace {

constexpr LPCWSTR className = u"kvWindow";

LRESULT formClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool registerFormClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &formClassProc;
    windowClass.hInstance = instanceHandle();
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG));
    windowClass.lpszClassName = className;
    return RegisterClassW(&windowClass) != 0;
}

struct FrameChange {
    DWORD styleRemoved;
    DWORD exStyleAdded;
};

// Indexed by frame kind; the window starts as WS_OVERLAPPEDWINDOW.
constexpr FrameChange frames[] = {
    {WS_CAPTION | WS_THICKFRAME, 0}, // no caption, no frame
    {WS_THICKFRAME, 0},              // fixed single frame
    {0, 0},                          // sizeable, unchanged
    {WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
     WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},                            // dialog frame
    {WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW}, // fixed tool window
    {WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},                 // sizeable tool window
    {WS_CAPTION | WS_THICKFRAME, WS_EX_DLGMODALFRAME},                   // no caption, dialog edge
    {WS_CAPTION, 0}, // no caption, sizeable frame
};

} // namespace

FormWindow::FormWindow(const WString& caption, DWORD style)
    : largeIcon(nullptr), smallIcon(nullptr), activateHook(nullptr), closeHook(nullptr) {
    if (!registerFormClass()) {
        return;
    }
    handle =
        CreateWindowExW(0, className, caption.chars(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instanceHandle(), nullptr);
    attach();
}

void FormWindow::applyBorderStyle(std::int16_t n) {
    if (n < 0 || n > 7) {
        return;
    }
    const FrameChange& frame = frames[n];
    setStyle(getStyle() & ~frame.styleRemoved);
    setExStyle(getExStyle() | frame.exStyleAdded);
}

void FormWindow::setIcons(HICON icon) {
    if (icon != nullptr) {
        largeIcon = icon;
        SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    } else {
        char16_t path[260];
        DWORD length = GetModuleFileNameW(instanceHandle(), path, 260);
        path[length < 260 ? length : 259] = 0;
        ExtractIconExW(path, 0, &largeIcon, &smallIcon, 1);
        SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    }
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
}

bool FormWindow::eraseBackground(LRESULT& result) {
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    FillRect(dc, &area, background);
    result = 1;
    return true;
}

bool FormWindow::reflectScroll(LRESULT& result, WPARAM wParam, LPARAM lParam) {
    // lParam 0 is the window's own scroll bar: that is the default procedure's business.
    if (lParam == 0) {
        return false;
    }
    result = SendMessageW(reinterpret_cast<HWND>(lParam), WM_HSCROLL, wParam, 0);
    return true;
}

bool FormWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        result = 0;
        return true;
    case WM_ACTIVATE:
        callHook(activateHook, wParam != 0 ? 0 : 1);
        return ControlWindow::handleMessage(result, msg, wParam, lParam);
    case WM_CLOSE: {
        std::uint8_t refuse = 0;
        callHook(closeHook, reinterpret_cast<HookArgument>(&refuse));
        result = 0;
        return refuse != 0;
    }
    case WM_ERASEBKGND:
        return eraseBackground(result);
    case WM_COMMAND:
        SendMessageW(reinterpret_cast<HWND>(lParam), WM_COMMAND, HIWORD(wParam), 0);
        result = 0;
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        return reflectScroll(result, wParam, lParam);
    default:
        return ControlWindow::handleMessage(result, msg, wParam, lParam);
    }
}

// The base wrapper: window creation and subclassing, the shared window procedure, the
// window operations every element uses, and the base message handling that feeds the
// mouse, key, focus and size hooks and answers colour requests with the asking
// control's own brush. Nothing here destroys a window or frees a wrapper: every wrapper
// joins the process-lifetime registry when it is made.
#include "ui/ControlWindow.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"
#include "ui/Instance.h"
#include "ui/ProcessLifetime.h"

namespace {

constexpr DWORD childStyle = WS_CHILD | WS_TABSTOP;

bool isReflectedColourMessage(UINT msg) {
    return msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX || msg == WM_CTLCOLORBTN ||
           msg == WM_CTLCOLORSCROLLBAR || msg == WM_CTLCOLORSTATIC;
}

} // namespace

ControlWindow::ControlWindow()
    : previousProc(nullptr), font(nullptr), handle(nullptr), dc(nullptr), parent(nullptr),
      commandHook(nullptr), mouseDownHook(nullptr), mouseMoveHook(nullptr), mouseUpHook(nullptr),
      keyUpHook(nullptr), keyDownHook(nullptr), focusHook(nullptr), focusLostHook(nullptr),
      sizeHook(nullptr), doubleClickHook(nullptr), background(nullptr) {
    // A wrapper lives as long as its window, which is the rest of the process.
    keepForProcess(this);
}

HWND ControlWindow::createChild(ControlWindow* parentWindow, LPCWSTR className, LPCWSTR text,
                                DWORD style) {
    HWND parentHandle = parentWindow != nullptr ? parentWindow->handle : nullptr;
    return CreateWindowExW(0, className, text, style | childStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, parentHandle, nullptr, instanceHandle(),
                           nullptr);
}

void ControlWindow::attach() {
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(handle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&controlWindowProc)));
    SetWindowLongW(handle, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    applyDefaultFont();
    dc = GetDC(handle);
}

void ControlWindow::applyDefaultFont() {
    LOGFONTW logFont{};
    logFont.lfHeight = 14;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = 204;
    wcscpy(logFont.lfFaceName, u"Times New Roman");
    setFont(CreateFontIndirectW(&logFont));
}

void ControlWindow::setFont(HFONT newFont) {
    if (font != nullptr) {
        DeleteObject(font);
    }
    font = newFont;
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(newFont), 0);
    invalidate();
}

void ControlWindow::setText(const WString& text) {
    SetWindowTextW(handle, text.chars());
}

WString ControlWindow::getText() {
    int n = GetWindowTextLengthW(handle);
    if (n < 0) {
        n = 0;
    }
    // A short text, such as the host read for every request, is fetched on the stack.
    char16_t room[64];
    const bool fits = n < static_cast<int>(sizeof room / sizeof room[0]);
    auto* buffer = fits ? room : static_cast<char16_t*>(heapAllocate(sizeof(char16_t) * (n + 1)));
    buffer[0] = 0;
    int copied = GetWindowTextW(handle, buffer, n + 1);
    // Whatever the window copied, the text ends inside the buffer.
    buffer[copied >= 0 && copied <= n ? copied : n] = 0;
    WString text(buffer);
    if (!fits) {
        heapRelease(buffer);
    }
    return text;
}

void ControlWindow::show() {
    ShowWindow(handle, SW_SHOW);
}

void ControlWindow::hide() {
    ShowWindow(handle, SW_HIDE);
}

void ControlWindow::setVisible(std::uint8_t flag) {
    if (flag != 0) {
        show();
    } else {
        hide();
    }
}

DWORD ControlWindow::getStyle() {
    return static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
}

DWORD ControlWindow::getExStyle() {
    return static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE));
}

void ControlWindow::setStyle(DWORD style) {
    SetWindowLongW(handle, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    invalidate();
}

void ControlWindow::setExStyle(DWORD style) {
    SetWindowLongW(handle, GWL_EXSTYLE, static_cast<LONG_PTR>(style));
    invalidate();
}

void ControlWindow::setBorder(std::uint8_t flag) {
    if (flag != 0) {
        setStyle(getStyle() | WS_BORDER);
    } else {
        setStyle(getStyle() & ~static_cast<DWORD>(WS_BORDER));
    }
}

void ControlWindow::setBackground(std::int32_t color) {
    if (background != nullptr) {
        DeleteObject(background);
    }
    COLORREF colour = static_cast<COLORREF>(color);
    if (color < 0) {
        colour = GetSysColor((color & 0xFF) | SYS_COLOR_INDEX_FLAG);
    }
    background = CreateSolidBrush(colour);
}

void ControlWindow::moveTo(int x, int y) {
    SetWindowPos(handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void ControlWindow::resizeTo(int width, int height) {
    SetWindowPos(handle, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void ControlWindow::invalidate() {
    InvalidateRect(handle, nullptr, TRUE);
}

void ControlWindow::reportMouse(WindowHook* hook, LPARAM lParam, std::uint8_t button) {
    if (hook == nullptr) {
        return;
    }
    MouseInfo info{LOWORD(static_cast<std::uintptr_t>(lParam)),
                   HIWORD(static_cast<std::uintptr_t>(lParam)), button};
    callHook(hook, reinterpret_cast<HookArgument>(&info));
}

bool ControlWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        reportMouse(mouseDownHook, lParam, msg == WM_LBUTTONDOWN ? 1 : 2);
        return false;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        reportMouse(mouseUpHook, lParam, msg == WM_LBUTTONUP ? 1 : 2);
        return false;
    case WM_MOUSEMOVE:
        reportMouse(mouseMoveHook, lParam, LOBYTE(wParam));
        return false;
    case WM_LBUTTONDBLCLK:
        callHook(doubleClickHook, 0);
        return false;
    case WM_KEYDOWN:
        callHook(keyDownHook, static_cast<HookArgument>(wParam));
        return false;
    case WM_KEYUP:
        callHook(keyUpHook, static_cast<HookArgument>(wParam));
        return false;
    case WM_SETFOCUS:
        callHook(focusHook, 0);
        return false;
    case WM_KILLFOCUS:
        callHook(focusLostHook, 0);
        return false;
    case WM_SIZE:
        callHook(sizeHook, 0);
        return false;
    case MSG_QUERY_BRUSH:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        result = reinterpret_cast<LRESULT>(background);
        return true;
    default:
        break;
    }
    if (isReflectedColourMessage(msg)) {
        // The control that asks is asked in turn, so each control paints with its own
        // brush; it gets its own device context back to set the background mode on.
        result = SendMessageW(reinterpret_cast<HWND>(lParam), MSG_QUERY_BRUSH, wParam, 0);
        return true;
    }
    return false;
}

bool ControlWindow::queryBrush(HBRUSH& /*brush*/) {
    return false;
}

LRESULT controlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* wrapper = reinterpret_cast<ControlWindow*>(GetWindowLongW(hwnd, GWL_USERDATA));
    // Between subclassing and storing the wrapper nothing is sent, but a window that
    // lost its user data must still work: it gets the default processing.
    if (wrapper == nullptr) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    if (wrapper->handleMessage(result, msg, wParam, lParam)) {
        return result;
    }
    return CallWindowProcW(wrapper->previousProc, wrapper->handle, msg, wParam, lParam);
}

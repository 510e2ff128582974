// A small program for the display tests and the first-frame benchmark: a fixed main
// window with three children that paint themselves with GDI and write every click, key,
// character, activation and close they receive to standard output, one line each.
#include "platform/core/CoreServices.h"
#include "platform/entry/WinMain.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/WindowServices.h"

#include <cstdio>
#include <string>

namespace {

// Opens a main window with three coloured children and runs a message loop until the main window
// is destroyed. The two window procedures turn the messages they get into lines on standard output
// through report, so another program can follow what arrived. WinMain stores each child's colour
// in its GWL_USERDATA, and paintChild reads it back when painting. Closing leads through
// DestroyWindow and WM_DESTROY to PostQuitMessage, which ends the loop and lets "exit" be printed.
const char16_t mainClass[] = u"DemoMain";
const char16_t childClass[] = u"DemoChild";

// The place is in the main window's client coordinates, with right and bottom as outer edges: {10,
// 10, 90, 50} is 80 wide and 40 high.
struct Child {
    const char16_t* name;
    RECT place;
    COLORREF colour;
};

const Child children[] = {
    {u"left", {10, 10, 90, 50}, RGB(200, 60, 60)},
    {u"right", {110, 10, 190, 50}, RGB(60, 160, 60)},
    {u"bottom", {10, 70, 190, 120}, RGB(60, 90, 200)},
};

// A negative number means there is none, so a 0 is still printed: report("key", window, 65) for
// the left child writes "key left 65". Characters of the name outside ASCII become '?'.
void report(const char* what, HWND window, long a = -1, long b = -1) {
    char16_t name[32] = {};
    GetWindowTextW(window, name, 32);
    std::string ascii;
    for (const char16_t* c = name; *c != 0; ++c) {
        ascii += static_cast<char>(*c < 128 ? *c : '?');
    }
    if (b >= 0) {
        std::printf("%s %s %ld %ld\n", what, ascii.c_str(), a, b);
    } else if (a >= 0) {
        std::printf("%s %s %ld\n", what, ascii.c_str(), a);
    } else {
        std::printf("%s %s\n", what, ascii.c_str());
    }
    // Output to a file or pipe is held back in a buffer, so without the flush a waiting reader
    // would not see the line yet.
    std::fflush(stdout);
}

// BeginPaint and EndPaint must frame the drawing: they mark the window as painted, and without
// them WM_PAINT would keep coming.
void paintChild(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongW(window, GWL_USERDATA)));
    FillRect(dc, &client, brush);
    // Every paint creates a brush, so each one has to be deleted here or they would pile up.
    DeleteObject(brush);
    char16_t name[32] = {};
    GetWindowTextW(window, name, 32);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutW(dc, 4, 4, name, -1);
    EndPaint(window, &paint);
}

LRESULT childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintChild(window);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window); // as a control does, so that the keys come here
        report("click", window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        report("rclick", window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_KEYDOWN:
        report("key", window, static_cast<long>(wParam));
        return 0;
    case WM_CHAR:
        report("char", window, static_cast<long>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The low word also tells activation by a click from other kinds; both are reported as 1,
        // and losing activation as 0.
        report("activate", window, LOWORD(wParam) != WA_INACTIVE ? 1 : 0);
        return 0;
    case WM_CLOSE:
        report("close", window);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The fields not set here stay zero. The child class passes no background brush, as paintChild
// fills the whole client area itself.
bool registerClass(HINSTANCE instance, const char16_t* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // The colour number plus one, cast to a brush, is the Windows way to name a system colour as
    // background. The return codes 2 and 3 tell a failed registration from a failed main window.
    if (!registerClass(instance, mainClass, mainProc,
                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) ||
        !registerClass(instance, childClass, childProc, nullptr)) {
        return 2;
    }
    HWND main = CreateWindowExW(0, mainClass, u"Tolvan display demo",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 20, 20, 240, 180, nullptr,
                                nullptr, instance, nullptr);
    if (main == nullptr) {
        return 3;
    }
    HICON icon = LoadIconW(instance, u"ICON0");
    SendMessageW(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(main, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    for (const Child& child : children) {
        HWND window =
            CreateWindowExW(0, childClass, child.name, WS_CHILD | WS_VISIBLE, child.place.left,
                            child.place.top, child.place.right - child.place.left,
                            child.place.bottom - child.place.top, main, nullptr, instance, nullptr);
        // This must come before the window is shown, because the first paint takes its colour from
        // here.
        SetWindowLongW(window, GWL_USERDATA, static_cast<LONG_PTR>(child.colour));
    }
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
    RECT client;
    GetClientRect(main, &client);
    // The client size is read back and printed because the 240 by 180 asked for above is the size
    // with the frame.
    std::printf("ready %ld %ld\n", static_cast<long>(client.right),
                static_cast<long>(client.bottom));
    std::fflush(stdout);
    MSG message;
    // The test for more than 0 ends the loop on WM_QUIT, which gives 0, and also on an error,
    // which gives -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // This call makes WM_CHAR out of key presses; without it there would be "key" lines but no
        // "char" lines.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    std::printf("exit\n");
    std::fflush(stdout);
    return 0;
}

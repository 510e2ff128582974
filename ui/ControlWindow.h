// The wrapper of one native window: it creates the window, subclasses it so that every
// message passes through one shared window procedure, keeps the window's font,
// background brush and device context, and turns messages into hook calls. The main
// window's own handling (reflection, closing, icons) lives in FormWindow, and each kind
// of control adds its notifications in a class of its own.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/window/WindowServices.h"
#include "runtime/WString.h"
#include "ui/WindowHook.h"

// Asked of a control by its parent's colour handling: wParam is the control's device
// context; the answer is the control's background brush.
constexpr UINT MSG_QUERY_BRUSH = 1124; // WM_USER + 100

class ControlWindow {
  public:
    ControlWindow();
    // The program keeps every wrapper for its whole life; a test that owns one through a
    // pointer to this class still frees the whole object.
    virtual ~ControlWindow() = default;

    // Answers whether the message was handled; when it was, `result` is what the window
    // procedure returns, otherwise the message goes on to the replaced procedure.
    virtual bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam);
    // Nothing in the system asks for it; kept so that a class can offer its own brush.
    virtual bool queryBrush(HBRUSH& brush);

    // A child window of the parent wrapper's window, created hidden (WS_CHILD and
    // WS_TABSTOP are added to the style); a null text creates it without one.
    HWND createChild(ControlWindow* parentWindow, LPCWSTR className, LPCWSTR text, DWORD style);
    // Subclasses the window, stores this wrapper in it, sets the default font and takes
    // the device context that is kept for the window's life.
    void attach();
    void applyDefaultFont();
    void setFont(HFONT newFont);
    void setText(const WString& text);
    WString getText();
    void show();
    void hide();
    void setVisible(std::uint8_t flag);
    DWORD getStyle();
    DWORD getExStyle();
    void setStyle(DWORD style);
    void setExStyle(DWORD style);
    void setBorder(std::uint8_t flag);
    // Bit 31 set: a system colour whose index is the low byte; otherwise a COLORREF.
    void setBackground(std::int32_t color);
    void moveTo(int x, int y);
    void resizeTo(int width, int height);
    void invalidate();

    WNDPROC previousProc;
    HFONT font;
    HWND handle;
    HDC dc;
    ControlWindow* parent;
    WindowHook* commandHook;
    WindowHook* mouseDownHook;
    WindowHook* mouseMoveHook;
    WindowHook* mouseUpHook;
    WindowHook* keyUpHook;
    WindowHook* keyDownHook;
    WindowHook* focusHook;
    WindowHook* focusLostHook;
    WindowHook* sizeHook;
    WindowHook* doubleClickHook;
    HBRUSH background;

  private:
    static void reportMouse(WindowHook* hook, LPARAM lParam, std::uint8_t button);
};

// The one window procedure of every wrapped window.
LRESULT controlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

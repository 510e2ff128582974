// The wrapper of the main window. It registers the "kvWindow" class, creates the
// top-level window, shapes its frame, gives it its icons, and reflects the commands,
// scroll reports and colour requests of its child controls back to the controls that
// sent them. It also asks its close hook before the window may close.
#pragma once

#include "ui/ControlWindow.h"

class FormWindow : public ControlWindow {
  public:
    // Registers the class and creates the window; when registration fails, `handle`
    // stays null and nothing is attached.
    FormWindow(const WString& caption, DWORD style);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Frame kinds 0 to 7; any other value leaves the frame as it is.
    void applyBorderStyle(std::int16_t n);
    // With an icon: that icon for both sizes. Without: the first icon of the program file.
    void setIcons(HICON icon);

    HICON largeIcon;
    HICON smallIcon;
    WindowHook* activateHook;
    // Receives the address of a one-byte refuse flag; non-zero keeps the window open.
    WindowHook* closeHook;

  private:
    bool eraseBackground(LRESULT& result);
    bool reflectScroll(LRESULT& result, WPARAM wParam, LPARAM lParam);
};

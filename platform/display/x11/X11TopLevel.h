// One top-level window of the program as an X window: creation with the class hints and
// protocols, and the title, icon, size hints, placement and visibility kept in step with
// what the window manager holds. Each setting is sent to the server only when it changed.
#pragma once

#include "platform/display/TopLevelLook.h"
#include "platform/display/x11/X11Atoms.h"

#include <X11/Xlib.h>

#include <string>

class X11TopLevel {
  public:
    X11TopLevel(Display* display, const X11Atoms& atoms, const TopLevelLook& look);
    ~X11TopLevel();
    X11TopLevel(const X11TopLevel&) = delete;
    X11TopLevel& operator=(const X11TopLevel&) = delete;

    Window window() const { return window_; }
    // The input context for text, made at the first call with an input method (null
    // before and without one); focused says the window has the keyboard focus already.
    XIC inputContext(XIM inputMethod, bool focused = false);
    const TopLevelLook& shown() const { return shown_; }
    void apply(const TopLevelLook& look);
    // The desktop moved the window to (x, y) on the screen; true when that is news.
    bool noteMoved(int x, int y);
    // Another client destroyed the X window: there is nothing left to destroy or change.
    void forgetWindow() { gone_ = true; }

  private:
    void createWindow(const TopLevelLook& look);
    void applyTitle(const std::u16string& title);
    void applyLegacyTitle(const std::u16string& title, const std::string& utf8);
    void applyIcon(const std::vector<unsigned long>& icon);
    void applySizeHints(const TopLevelLook& look);
    // _MOTIF_WM_HINTS: the frame's decorations and what the desktop may do with the window.
    void applyMotifHints(const TopLevelLook& look);
    void applyVisibility(bool visible);

    Display* display_;
    const X11Atoms& atoms_;
    Window window_ = 0;
    XIC inputContext_ = nullptr;
    bool inputContextTried_ = false;
    bool gone_ = false;
    TopLevelLook shown_;
};

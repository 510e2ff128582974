// A private sway for one test: the headless backend with the pixman renderer, one
// 800x600 output at the scale asked for, no XWayland, every window floating, run as the
// unprivileged user in a runtime folder of its own. sway is started with no input
// devices, so the test gives its seat a pointer (the seat-pointer helper) and a keyboard
// (a wtype that only sleeps), both held while the server runs: a client has its
// wl_pointer and wl_keyboard before any input comes. Keys come from further wtypes, whose
// keymaps the seat passes on as each one types; the pointer is driven with sway's own
// cursor commands. A server that cannot start says why in
// failure(); it is stopped and its folder removed when the object goes.
#pragma once

#include "tests/platform/display/UnprivilegedCompositor.h"

#include <memory>
#include <string>
#include <vector>

class SwayServer : public UnprivilegedCompositor {
  public:
    // refreshHz: the output's refresh rate; a benchmark raises it, so that a frame's
    // time is not rounded up to the next of 60 a second.
    explicit SwayServer(int scale = 1, int refreshHz = 60);
    ~SwayServer() override;

    // Adds SWAYSOCK to what a client needs.
    std::vector<std::string> clientEnvironment() const override;
    // One swaymsg command line (commands may be joined with ';'); true when sway ran all.
    bool command(const std::string& text) const;
    // The layout tree as sway reports it (JSON).
    std::string tree() const;
    // The client area of the first window with that app id, in layout pixels.
    bool contentBox(const std::string& appId, LayoutBox& box) const;
    // The same once it has settled: sway moves the client area when the window's
    // decoration is agreed, a moment after the window first appears, so the place counts
    // once three looks 20 ms apart agree. False when that takes longer than timeoutMs.
    bool settledContentBox(const std::string& appId, LayoutBox& box, int timeoutMs) const;
    // The pointer moved to (x, y) of the layout, and a button clicked there (1 left,
    // 2 middle, 3 right, 4 and 5 the wheel), pressed or released.
    bool clickAt(int x, int y, int button = 1) const;
    bool moveTo(int x, int y) const;
    bool press(int button = 1) const;
    bool release(int button = 1) const;
    // Keys as wtype takes them: text to type, or "-k NAME", "-M ctrl" and so on.
    bool wtype(const std::vector<std::string>& arguments) const;

  private:
    bool waitForIpc(int timeoutMs);
    bool holdPointer(int timeoutMs);
    bool holdKeyboard(int timeoutMs);

    std::string ipcSocket_;
    std::unique_ptr<ChildProcess> pointer_;
    std::unique_ptr<ChildProcess> keyboard_;
};

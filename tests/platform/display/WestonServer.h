// A private weston for one test, run as the unprivileged user with the pixman renderer:
// headless (no input at all), or nested in a private Xvfb as one 800x600 X window, which
// gives it a real seat: xdotool on that X display moves and clicks its pointer and types,
// and the Xvfb root is the picture. weston offers no server-side decorations, so its
// clients draw their own frames. It is stopped, and its X server with it, when the
// object goes; failure() says why one did not start.
#pragma once

#include "tests/platform/display/UnprivilegedCompositor.h"
#include "tests/platform/display/XvfbServer.h"

#include <memory>
#include <string>
#include <vector>

class WestonServer : public UnprivilegedCompositor {
  public:
    enum class Backend { Headless, NestedInX };
    explicit WestonServer(Backend backend);
    ~WestonServer() override;

    // The X display weston's window is on (nested only).
    std::string xDisplay() const { return xServer_ != nullptr ? xServer_->display() : ""; }
    // xdotool on that X display, bounded; false when it fails.
    bool xdotool(const std::vector<std::string>& arguments) const;
    // The pointer at (x, y) of weston's output, which fills the X screen's corner.
    bool clickAt(int x, int y, int button = 1) const;

  private:
    std::unique_ptr<XvfbServer> xServer_;
};

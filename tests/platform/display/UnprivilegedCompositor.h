// What the two test compositors share: a private runtime folder made by the test and
// owned by the unprivileged user (uid 65534) the compositor runs as (sway refuses root,
// and neither should serve a test as root), the compositor started under setpriv with a
// clean environment, a bounded wait for its socket, and the folder removed afterwards.
// Clients of the test (which may be root) reach it through clientEnvironment().
#pragma once

#include "tests/platform/display/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

// A rectangle in the layout's (logical) pixels: where a window is on the outputs.
struct LayoutBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class UnprivilegedCompositor {
  public:
    UnprivilegedCompositor();
    virtual ~UnprivilegedCompositor();
    UnprivilegedCompositor(const UnprivilegedCompositor&) = delete;
    UnprivilegedCompositor& operator=(const UnprivilegedCompositor&) = delete;

    bool running() const { return failure_.empty() && compositor_ != nullptr; }
    // Why the compositor is not running, with the end of its log; empty while it runs.
    const std::string& failure() const { return failure_; }
    const std::string& runtimeFolder() const { return folder_; }
    const std::string& socketName() const { return socket_; }
    // XDG_RUNTIME_DIR and WAYLAND_DISPLAY for a client, and no X display.
    virtual std::vector<std::string> clientEnvironment() const;
    // The same for a program that keeps files of its own in its runtime folder (as the
    // accessibility bridge does): folder is made for it and reaches the compositor's
    // socket through a link, as a session's runtime folder is its user's own.
    std::vector<std::string> clientEnvironmentIn(const std::string& folder) const;
    // Runs a client of this compositor to its end (bounded), its output in output.
    int runClient(const std::vector<std::string>& argv, std::string& output,
                  int timeoutMs = 5000) const;
    // A picture of a rectangle of the layout (logical pixels), at the output's scale, as
    // a PNG file written by grim; false when grim fails.
    bool picture(int x, int y, int width, int height, const std::string& path) const;
    // Ends the compositor at once, as a crash would.
    void kill();

  protected:
    // Writes a file into the runtime folder, readable by the compositor's user.
    std::string writeFile(const std::string& name, const std::string& text) const;
    // Starts argv as the unprivileged user with environment (and PATH, XDG_RUNTIME_DIR),
    // then waits up to timeoutMs for the socket socketName to appear.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& socketName, int timeoutMs);
    void fail(const std::string& reason);
    // Asks the compositor to end (SIGTERM), kills it after a bounded wait; a class that
    // owns what the compositor needs (its X server) calls it before that goes.
    void stop();
    std::string logPath() const { return folder_ + "/compositor.log"; }

  private:
    std::string folder_;
    std::string socket_;
    std::string failure_;
    std::unique_ptr<ChildProcess> compositor_;
};

// Whether a file of that path exists, for the waits on sockets.
bool pathExists(const std::string& path);

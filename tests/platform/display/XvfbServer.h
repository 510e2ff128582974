// A private X server for one test: Xvfb on a display number it chooses itself, with a
// 24-bit screen, a black root and no network listener. It is stopped when the object
// goes. Tests check available() first and skip with a reason when Xvfb is missing.
#pragma once

#include <sys/types.h>

#include <string>

class XvfbServer {
  public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool installed();
    // Whether the server started and is accepting connections.
    bool running() const { return !display_.empty(); }
    // The DISPLAY value, such as ":3".
    const std::string& display() const { return display_; }
    // Ends the server at once (SIGKILL), as a crash would, and waits for it.
    void kill();

  private:
    pid_t pid_ = -1;
    std::string display_;
};

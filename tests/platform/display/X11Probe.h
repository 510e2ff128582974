// The test's own look at an X server, as a second client: what a desktop would read of
// a window (its name, size hints, icon, map state, pixels), key presses, the close request that a
// desktop's close button sends, a window destroyed by force, and a flood of exposes from
// another client. Only tests use it.
#pragma once

#include <string>
#include <vector>

class X11Probe {
  public:
    explicit X11Probe(const std::string& display);
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The top-level window whose _NET_WM_NAME is name, or 0.
    unsigned long findWindow(const std::string& name);
    std::string utf8Property(unsigned long window, const char* property);
    std::string legacyName(unsigned long window);
    // A format-8 property's bytes as stored, with the name of its type in type.
    std::string rawProperty(unsigned long window, const char* property, std::string& type);
    // WM_NORMAL_HINTS: {min width, min height, max width, max height}; zero where unset.
    std::vector<int> sizeLimits(unsigned long window);
    // A format-32 property's values, whatever its type; empty when it is not there.
    std::vector<unsigned long> cardinals(unsigned long window, const char* property);
    bool viewable(unsigned long window);
    // The window's size and its place on the screen.
    bool geometry(unsigned long window, int& x, int& y, int& width, int& height);
    // 0x00RRGGBB of the window's pixel at (x, y), or -1.
    long pixel(unsigned long window, int x, int y);
    // Every pixel of the window (0x00RRGGBB, row by row); empty when it cannot be read.
    std::vector<unsigned long> capture(unsigned long window);
    // Maps a window of one colour over window, as a desktop's other windows do, and
    // takes it away again: the program's window is then exposed.
    unsigned long cover(unsigned long window, unsigned long colour);
    void uncover(unsigned long cover);
    // Sends the desktop's _NET_WM_PING; true when the program answers it on the root
    // window within timeoutMs.
    bool pingAnswered(unsigned long window, int timeoutMs);
    // Sends WM_DELETE_WINDOW, as a desktop's close button does.
    void sendCloseRequest(unsigned long window);
    // Destroys the window from this client, as `xdotool windowclose` does.
    void destroyWindow(unsigned long window);
    // A synthetic button or key event straight to the window (no server-side input).
    void sendButton(unsigned long window, int button, bool press, int x, int y);
    void sendKey(unsigned long window, unsigned keycode, unsigned state, bool press);
    // A key for symbol: the first that has it, else a free one mapped to it now; 0 when
    // there is neither.
    unsigned keyFor(unsigned long symbol);
    // count synthetic Expose events straight to the window, as fast as the server takes
    // them, each for a different strip of it.
    void sendExposes(unsigned long window, int count);

  private:
    void* display_ = nullptr;
};

// Watching what a program's top-level window shows on the X server, frame by frame:
// the DAMAGE extension says when the window's pixels may have changed, and then the
// window is read back (XGetImage) and its pixels hashed. A watch settles when nothing has
// been drawn for a quiet spell; the settled frame is what the window shows then, and the
// figure is when the window first showed exactly those pixels.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <sys/types.h>

#include <cstdint>
#include <vector>

struct SettledFrame {
    std::int64_t shownMicros = -1; // the last drawing in the first picture of the settled pixels
    int framesBefore = 0;          // other pictures read since the watch began (at least)
    std::uint64_t pixels = 0;      // hash of the settled pixels
    int drawings = 0;              // drawing requests on the window during the watch
};

class FrameWatch {
  public:
    // Opens its own connection to DISPLAY; connected() says whether it could.
    FrameWatch();
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool connected() const { return display_ != nullptr && damageEvent_ >= 0; }
    Display* display() const { return display_; }

    // Forgets the window of the last program; the next map of a top-level window is the
    // one to watch. Call it before the program is spawned.
    void expectNewWindow();
    // Waits for a top-level window to be mapped and starts watching it; gives up early
    // when the program (a child of this process) has exited.
    bool waitForWindow(pid_t program, std::int64_t deadlineMicros);
    Window window() const { return window_; }
    // The window's position on the root, for pointer events.
    bool origin(int& x, int& y) const;

    // Reads frames until nothing is drawn for quietMicros, at most one per readInterval
    // (0: after every batch of damage, which sees more of the frames in between but takes
    // more of the server from a busy program); pictures read before
    // sinceMicros count neither as the settled frame's first showing nor as frames before.
    // False when the window went away, the deadline passed, or nothing new was shown.
    bool settle(std::int64_t sinceMicros, std::int64_t quietMicros, std::int64_t readInterval,
                std::int64_t deadlineMicros, SettledFrame& settled);

  private:
    struct Picture {
        std::int64_t shownMicros; // the last drawing it holds
        std::uint64_t pixels;
    };
    struct Events {
        bool damaged = false;
        bool gone = false;
    };

    bool readBack(std::uint64_t& pixels, std::int64_t& readMicros);
    Events takeEvents();
    bool takePicture(bool first);
    bool waitForEvent(std::int64_t untilMicros);

    Display* display_ = nullptr;
    int damageEvent_ = -1;
    Window window_ = 0;
    Damage damage_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Picture> pictures_;
    bool pending_ = false;        // damage not yet read back
    std::int64_t lastDamage_ = 0; // when the last drawing was seen
    std::int64_t lastRead_ = 0;
    int drawings_ = 0;
};

// Each read-back costs the X server one XGetImage of the whole window (about 110 KB for
// the tool's window), so it is taken only after damage and at most once per read interval:
// a window that draws nothing costs nothing to watch, and a busy one loses at most a few
// per cent of the server to the watch (read on every damage, a run of 99 showed up to a
// quarter slower). A picture is dated by the damage events, which
// cost the server next to nothing and arrive as the drawing is done; when that cannot be
// told apart from the read, the date is the read's, which errs late, never early. X
// errors (a window that went away between two calls) are expected and make a call fail.
#include "bench/window/x11/FrameWatch.h"

#include "bench/net/ProcessTimer.h"

#include <X11/Xutil.h>

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstddef>

namespace {

int xErrors = 0;

int countError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// FNV-1a over the colour of every pixel; the unused byte of a 32-bit pixel is left out.
std::uint64_t hashPixels(XImage& image) {
    std::uint64_t hash = 1469598103934665603ull;
    const bool direct = image.bits_per_pixel == 32 && image.format == ZPixmap;
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image.data + std::ptrdiff_t{y} * image.bytes_per_line);
        for (int x = 0; x < image.width; ++x) {
            std::uint64_t pixel = (direct ? row[x] : XGetPixel(&image, x, y)) & 0xFFFFFF;
            hash = (hash ^ pixel) * 1099511628211ull;
        }
    }
    return hash;
}

} // namespace

FrameWatch::FrameWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        return;
    }
    XSetErrorHandler(countError);
    int errorBase = 0;
    int eventBase = 0;
    if (XDamageQueryExtension(display_, &eventBase, &errorBase)) {
        damageEvent_ = eventBase + XDamageNotify;
    }
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

FrameWatch::~FrameWatch() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void FrameWatch::expectNewWindow() {
    // The damage object went with the old window; freeing it again would only fail.
    window_ = 0;
    damage_ = 0;
    pictures_.clear();
    XSync(display_, True);
}

bool FrameWatch::waitForWindow(pid_t program, std::int64_t deadlineMicros) {
    for (;;) {
        // Looked at without reaping it, so that its owner can still collect its status.
        siginfo_t state{};
        waitid(P_PID, static_cast<id_t>(program), &state, WEXITED | WNOHANG | WNOWAIT);
        if (state.si_pid == program) {
            return false;
        }
        if (!waitForEvent(std::min(deadlineMicros, monotonicMicros() + 10'000))) {
            if (monotonicMicros() >= deadlineMicros) {
                return false;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != MapNotify || event.xmap.override_redirect ||
            event.xmap.event != DefaultRootWindow(display_)) {
            continue;
        }
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, event.xmap.window, &attributes) == 0) {
            continue;
        }
        window_ = event.xmap.window;
        width_ = attributes.width;
        height_ = attributes.height;
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
        return true;
    }
}

bool FrameWatch::origin(int& x, int& y) const {
    Window child = 0;
    return XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y,
                                 &child) != 0;
}

// True once an event is queued, false when untilMicros passes first.
bool FrameWatch::waitForEvent(std::int64_t untilMicros) {
    for (;;) {
        if (XPending(display_) > 0) {
            return true;
        }
        const std::int64_t left = untilMicros - monotonicMicros();
        if (left <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(std::min<std::int64_t>(left / 1000 + 1, 100)));
    }
}

bool FrameWatch::readBack(std::uint64_t& pixels, std::int64_t& readMicros) {
    const int errorsBefore = xErrors;
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    readMicros = monotonicMicros();
    if (image == nullptr || xErrors != errorsBefore) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return false;
    }
    pixels = hashPixels(*image);
    XDestroyImage(image);
    return true;
}

// Handles the queued events. Damage is reported raw, one event per drawing request, so the
// time of the last drawing is known without reading the window back.
FrameWatch::Events FrameWatch::takeEvents() {
    Events taken;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        taken.damaged = taken.damaged || event.type == damageEvent_;
        drawings_ += event.type == damageEvent_;
        taken.gone = taken.gone || (event.type == UnmapNotify && event.xunmap.window == window_);
        if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
            width_ = event.xconfigure.width;
            height_ = event.xconfigure.height;
        }
    }
    return taken;
}

// A picture is dated by the last drawing it holds: the last damage seen before the read
// was asked for, or the read itself when more damage came in while it was under way
// (that drawing may be in the picture), or for the first picture of a watch.
bool FrameWatch::takePicture(bool first) {
    Events before = takeEvents();
    if (before.gone) {
        return false;
    }
    if (before.damaged) {
        lastDamage_ = monotonicMicros();
    }
    std::uint64_t pixels = 0;
    std::int64_t readMicros = 0;
    if (!readBack(pixels, readMicros)) {
        return false;
    }
    Events during = takeEvents();
    if (during.gone) {
        return false;
    }
    const std::int64_t shown = during.damaged || first ? readMicros : lastDamage_;
    pending_ = during.damaged;
    lastDamage_ = during.damaged || first ? readMicros : lastDamage_;
    lastRead_ = readMicros;
    if (pictures_.empty() || pixels != pictures_.back().pixels) {
        pictures_.push_back({shown, pixels});
    }
    return true;
}

bool FrameWatch::settle(std::int64_t sinceMicros, std::int64_t quietMicros,
                        std::int64_t readInterval, std::int64_t deadlineMicros,
                        SettledFrame& settled) {
    if (window_ == 0) {
        return false;
    }
    pictures_.clear();
    pending_ = false;
    lastDamage_ = 0;
    drawings_ = 0;
    // What the window holds now, in case it was drawn before the damage was watched.
    if (!takePicture(true)) {
        return false;
    }
    for (;;) {
        const std::int64_t now = monotonicMicros();
        if (now >= deadlineMicros) {
            return false;
        }
        if (pending_ && now >= lastRead_ + readInterval) {
            if (!takePicture(false)) {
                return false;
            }
            continue;
        }
        if (!pending_ && now >= lastDamage_ + quietMicros) {
            break;
        }
        std::int64_t wake = pending_ ? lastRead_ + readInterval : lastDamage_ + quietMicros;
        if (waitForEvent(std::min(wake, deadlineMicros))) {
            Events taken = takeEvents();
            if (taken.gone) {
                return false;
            }
            if (taken.damaged) {
                pending_ = true;
                lastDamage_ = monotonicMicros();
            }
        }
    }
    settled = SettledFrame{};
    settled.pixels = pictures_.back().pixels;
    settled.drawings = drawings_;
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        const Picture& p = pictures_[i];
        if (p.shownMicros < sinceMicros) {
            continue;
        }
        if (p.pixels == settled.pixels) {
            settled.shownMicros = p.shownMicros;
            break;
        }
        // The first picture is what the window held when the watch began (for a new
        // window, whatever lay under it): not a frame the program presented.
        settled.framesBefore += i > 0;
    }
    // Pictures all older than sinceMicros: the window showed nothing new.
    return settled.shownMicros >= 0;
}

// Measures the time from starting a program to its first frame on the X server: the
// clock starts before the program is spawned and stops when the window it maps shows
// anything but the black root background. Run it on an Xvfb started with -br (black
// root) and no window manager; each program named on the command line is timed in turn.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto runTimeout = std::chrono::seconds(10);

struct Mapped {
    Window window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

bool nextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        if (Clock::now() > deadline) {
            return false;
        }
        usleep(100);
    }
    XNextEvent(display, &event);
    return true;
}

// Waits for a top-level window to be mapped (the root's substructure is watched).
bool waitForMap(Display* display, Mapped& mapped, Clock::time_point deadline) {
    XEvent event;
    while (nextEvent(display, event, deadline)) {
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) == 0) {
                continue;
            }
            mapped = {event.xmap.window, attributes.x, attributes.y, attributes.width,
                      attributes.height};
            return true;
        }
    }
    return false;
}

bool anyPixelDrawn(Display* display, const Mapped& mapped) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), mapped.x, mapped.y,
                              static_cast<unsigned>(mapped.width),
                              static_cast<unsigned>(mapped.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool drawn = false;
    for (int y = 0; y < image->height && !drawn; ++y) {
        for (int x = 0; x < image->width && !drawn; ++x) {
            drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
    }
    XDestroyImage(image);
    return drawn;
}

bool waitForFirstFrame(Display* display, const Mapped& mapped, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        if (anyPixelDrawn(display, mapped)) {
            return true;
        }
        usleep(100);
    }
    return false;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

// One run: milliseconds to the first frame, or a negative number on failure.
double timeOneRun(Display* display, const char* program) {
    XSync(display, True); // forget the events of the previous run
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = Clock::now();
    // The programs' own output would only clutter the report.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return -1;
    }
    const auto deadline = start + runTimeout;
    Mapped mapped;
    const bool shown =
        waitForMap(display, mapped, deadline) && waitForFirstFrame(display, mapped, deadline);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    stop(child);
    XSync(display, False);
    usleep(20000); // let the server repaint the root where the window was
    return shown ? elapsed : -1;
}

void report(const char* program, std::vector<double> times, int failures) {
    if (times.empty()) {
        std::printf("%s: no run showed a frame (%d failures)\n", program, failures);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: runs %zu, failures %d, min %.2f ms, median %.2f ms, max %.2f ms\n", program,
                times.size(), failures, times.front(), times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char** argv) {
    const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 20;
    std::vector<std::string> programs(argv + 1, argv + argc);
#if defined(MINIMAL_WINDOW) && defined(DISPLAY_DEMO)
    if (programs.empty()) {
        programs = {DISPLAY_DEMO, MINIMAL_WINDOW};
    }
#endif
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || programs.empty()) {
        std::fputs("usage: run under Xvfb -br with programs to time (or built-in defaults)\n",
                   stderr);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    int failed = 0;
    for (const std::string& program : programs) {
        std::vector<double> times;
        int failures = 0;
        for (int i = 0; i < std::max(runs, 1); ++i) {
            const double ms = timeOneRun(display, program.c_str());
            if (ms < 0) {
                ++failures;
            } else {
                times.push_back(ms);
            }
        }
        report(program.c_str(), times, failures);
        failed += failures;
    }
    XCloseDisplay(display);
    return failed == 0 ? 0 : 1;
}

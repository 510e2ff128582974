// The display for tests and scripted runs: no screen, a monotonic clock, and input that
// comes from a list of steps (click, press, release, move, type, key, close, wait,
// snapshot). A step is delivered only when the window manager is idle, so each one
// meets a fully painted state. Steps name a top-level window, or none for the main one
// (the oldest live top-level window). When the steps run out, the loop ends. It keeps
// no clipboard (the process one is used), but a PRIMARY selection of its own. Its picture
// of each window is built from the presents alone, as a screen's would be, so a test can
// compare it with the image.
#pragma once

#include "platform/window/DisplayBackend.h"

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct HeadlessStep {
    enum class Kind { Press, Release, Move, Text, Key, KeyDown, KeyUp, Close, Wait, Snapshot };
    Kind kind = Kind::Wait;
    HWND top = nullptr; // null: the main window
    int x = 0;
    int y = 0;
    int button = 1;
    UINT key = 0;
    std::u16string text;
    std::string path;
    int waitMs = 0;
};

class HeadlessDisplay : public DisplayBackend {
  public:
    // The script file format, one step a line, '#' starts a comment line:
    //   click X Y | press X Y | release X Y | move X Y | type TEXT | key NAME
    //   wait MS | snapshot PATH.png | close
    // Only a regular file of at most 64 MiB with lines of at most 1 MiB is read.
    // Returns false and says which line is wrong in error.
    bool loadScript(const std::string& path, std::string& error);
    bool parseLine(const std::string& line, std::string& error);

    void click(int x, int y, HWND top = nullptr, int button = 1);
    void press(int x, int y, HWND top = nullptr, int button = 1);
    void release(int x, int y, HWND top = nullptr, int button = 1);
    void move(int x, int y, HWND top = nullptr);
    void type(const std::u16string& text, HWND top = nullptr);
    void key(UINT virtualKey, HWND top = nullptr);
    // A key held down, and let go: a modifier (Shift, Ctrl) for the keys between.
    void keyDown(UINT virtualKey, HWND top = nullptr);
    void keyUp(UINT virtualKey, HWND top = nullptr);
    void close(HWND top = nullptr);
    void wait(int ms);
    void snapshot(const std::string& path, HWND top = nullptr);
    void addStep(const HeadlessStep& step);

    // Writes the backing image of top (null: the main window) as a PNG; false when there
    // is no such window or the file cannot be written.
    bool savePng(HWND top, const std::string& path);
    std::size_t pendingSteps() const { return steps.size(); }
    // How often each top-level window's image was presented.
    int presentCount(HWND top) const;
    // The display's own picture of top, made of what was presented (null: none yet).
    cairo_surface_t* shownImage(HWND top) const;
    // Whether that picture equals the window's backing image, pixel for pixel.
    bool showsCurrentImage(HWND top) const;
    // For tests: called after each present, and when the thread is about to block.
    std::function<void(HWND, const PresentedFrame&)> onPresent;
    std::function<void()> onBlockingWait;
    int snapshotFailures() const { return failedSnapshots; }

    void topLevelCreated(HWND top) override;
    void topLevelChanged(HWND) override {}
    void topLevelDestroyed(HWND top) override;
    void present(HWND top, const PresentedFrame& frame) override;
    int blockingBegan() override;
    // Runs the next step; with none left, a wait ends the loop (inputEnded).
    void waitForInput(int timeoutMs) override;
    // A step other than a wait is next.
    bool inputWaiting() override;
    // Kept as given, CR LF and all: no other program reads it.
    bool setPrimaryText(const std::u16string& text) override;
    bool getPrimaryText(std::u16string& text) override;

    // The virtual key for a script key name (Return, Tab, Space, BackSpace, Left, Up,
    // a single letter or digit, F1..F12, ...), or 0 when the name is unknown.
    static UINT keyFromName(const std::string& name);

  private:
    bool loadLines(int fd, const std::string& path, std::string& error);
    void deliver(const HeadlessStep& step);
    bool waitStep(HeadlessStep& step, int timeoutMs);
    static HWND mainWindow();

    std::deque<HeadlessStep> steps;
    struct SurfaceRelease {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Picture = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
    std::map<HWND, int> presents;
    std::map<HWND, Picture> shown;
    bool waiting = false;
    std::chrono::steady_clock::time_point waitUntil;
    int failedSnapshots = 0;
    bool hasPrimary = false;
    std::u16string primary;
};

// The headless backend with the scripted input of the file; an empty path gives a
// display without a script. Null (with the reason on standard error) when the file is
// not a readable regular file within the bounds or a line is not understood.
std::unique_ptr<DisplayBackend> createHeadlessDisplay(const std::string& scriptPath);

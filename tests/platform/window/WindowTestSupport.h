// What the window-manager tests share: a fixture that gives each test a clean window
// manager with a headless display, a window class whose procedure records every message
// and can be told what to answer, a watchdog that fails a hung loop, and pixel reading.
#pragma once

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Ends the process with a message when a test runs longer than its limit.
class Watchdog {
  public:
    explicit Watchdog(int seconds);
    ~Watchdog();

  private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window of the recording class, client area w x h.
    HWND makeTop(int width = 200, int height = 120, DWORD style = WS_VISIBLE);
    HWND makeChild(HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE, int id = 0);
    // Runs GetMessage / Translate / Dispatch until it returns 0; returns the messages taken.
    std::vector<MSG> runLoop();
    std::vector<Received> messagesTo(HWND window) const;
    std::vector<UINT> messageIdsTo(HWND window) const;
    // Colour (0xRRGGBB) of a pixel of a top-level window's backing image.
    static unsigned pixel(HWND top, int x, int y);

    HeadlessDisplay* display = nullptr;
    Watchdog watchdog{20};
};

// The recording class: "RecordingWindow", white background. handler, when set, may
// answer a message (return true and set result); otherwise DefWindowProcW does.
extern std::vector<Received> received;
extern std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;
LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

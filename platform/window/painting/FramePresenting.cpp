// The pace of presents, on the monotonic clock, and the window manager's side of the
// about-to-block door: present everything, then let the display serve exposes, the
// desktop's pings and other programs' selection requests through its descriptor while
// the thread waits, and cancel waits once the user has asked to close.
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/DeferredMoves.h"

#include "platform/core/BlockingWait.h"
#include "platform/gdi/FontPreparation.h"
#include "platform/gdi/RectMath.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

namespace presenting {

namespace {

using Clock = std::chrono::steady_clock;

RECT scaled(const RECT& r, int scale) {
    return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// Damage is kept in the handheld's pixels; the backend presents device pixels of the
// image, scale x scale of them for each.
void toDevicePixels(PresentedFrame& frame, int scale) {
    if (scale == 1) {
        return;
    }
    for (ScrollCopy& copy : frame.copies) {
        copy = {scaled(copy.source, scale), copy.dx * scale, copy.dy * scale};
    }
    for (RECT& rect : frame.rects) {
        rect = scaled(rect, scale);
    }
}

void present(WindowSystem& windows, WindowRecord& t, Clock::time_point now) {
    t.presentedOnce = true;
    t.lastPresent = now;
    deferredMoves::settleForShowing(t);
    PresentedFrame frame = t.damage.take();
    toDevicePixels(frame, interfaceScale());
    // A repaint that drew the same pixels again changes nothing on the display.
    frame = t.presented.trim(t.image, std::move(frame));
    if (!frame.copies.empty() || !frame.rects.empty()) {
        windows.backend().present(t.handle, frame);
    }
}

template <class Wanted>
void presentEach(WindowSystem& windows, Wanted wanted) {
    Clock::time_point now = Clock::now();
    for (HWND top : std::vector<HWND>(windows.topLevels())) {
        WindowRecord* t = windows.find(top);
        if (t != nullptr && !t->damage.empty() && wanted(*t, now)) {
            present(windows, *t, now);
        }
    }
}

// Waits are cancelled while a close request (or a window destroyed from outside) waits
// in the input for the loop: the run it interrupts then ends as a failure, the click
// handling returns, and the loop takes the request as it takes any other input.
class WindowManagerDoor : public BlockingWaitHandler {
  public:
    explicit WindowManagerDoor(WindowSystem& windows) : windows(windows) {}
    void waitBegins(std::vector<int>& descriptors) override {
        paintAndPresentAll(windows);
        const int display = windows.backend().blockingBegan();
        if (display >= 0) {
            descriptors.push_back(display);
        }
        lastLook_ = Clock::now();
    }
    bool serviceWait() override {
        lastLook_ = Clock::now();
        return windows.backend().serviceWhileBlocked();
    }
    void waitEnds() override {}
    bool waitsCancelled() override { return windows.queue().closeWaiting(); }
    // Once a frame at most, so that a run of quick answers is not slowed by the looks.
    void busyBetweenWaits() override {
        const Clock::time_point now = Clock::now();
        if (now - lastLook_ >= frameInterval) {
            lastLook_ = now;
            windows.backend().serviceWhileBlocked();
        }
    }

  private:
    WindowSystem& windows;
    Clock::time_point lastLook_{};
};

} // namespace

void noteDrawn(WindowSystem& windows, HWND top, const RECT& imageRect) {
    WindowRecord* t = windows.find(top);
    if (t != nullptr && !rectEmpty(imageRect)) {
        t->damage.add(imageRect);
    }
}

void noteScrolled(WindowSystem& windows, HWND top, const RECT& source, const RECT& clip, int dx,
                  int dy) {
    if (WindowRecord* t = windows.find(top)) {
        t->damage.scroll(source, clip, dx, dy);
    }
}

void restart(WindowRecord& top) {
    top.damage = FrameDamage{};
    top.presented.forget();
    // Damage is in the handheld's pixels, the image in device pixels.
    const int scale = interfaceScale();
    if (top.image != nullptr) {
        top.damage.add(RECT{0, 0, cairo_image_surface_get_width(top.image) / scale,
                            cairo_image_surface_get_height(top.image) / scale});
    }
}

void presentAll(WindowSystem& windows) {
    presentEach(windows, [](const WindowRecord&, Clock::time_point) { return true; });
}

void loopIdle(WindowSystem& windows) {
    presentAll(windows);
    static bool fontsPrepared = false;
    // A person's first input comes tens of milliseconds after the first frame at the
    // earliest; input that is already waiting (a script, a driver) would only be
    // delayed by the preparation, and pays for its fonts as it draws.
    if (fontsPrepared || windows.backend().inputWaiting()) {
        return;
    }
    bool shown = false;
    for (HWND top : windows.topLevels()) {
        WindowRecord* t = windows.find(top);
        shown = shown || (t != nullptr && t->presentedOnce);
    }
    if (!shown) {
        return;
    }
    // The fonts the windows hold, which their next paints draw with; a window without
    // one draws with the stock font, as it did in the first frame.
    std::vector<HFONT> fonts;
    for (HWND top : std::vector<HWND>(windows.topLevels())) {
        for (HWND h : painting::paintOrder(windows, top)) {
            fonts.push_back(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
        }
    }
    // Input that comes meanwhile is taken between two faces; the next time the loop goes
    // idle it prepares the faces left.
    auto inputCame = [&windows] { return windows.backend().inputWaiting(); };
    prepareFontsForDrawing(fonts, interfaceScale(), inputCame);
    fontsPrepared = !inputCame();
}

void presentDue(WindowSystem& windows) {
    presentEach(windows, [](const WindowRecord& t, Clock::time_point now) {
        return t.presentedOnce && now - t.lastPresent >= frameInterval;
    });
}

bool frameDue(WindowSystem& windows, HWND window) {
    WindowRecord* t = windows.find(geometry::topLevelOf(windows, window));
    return t != nullptr && t->presentedOnce && Clock::now() - t->lastPresent >= frameInterval;
}

void paintAndPresentAll(WindowSystem& windows) {
    for (HWND top : std::vector<HWND>(windows.topLevels())) {
        painting::paintNow(windows, top);
    }
    presentAll(windows);
}

void openBlockingDoor(WindowSystem& windows) {
    static WindowManagerDoor door(windows);
    setBlockingWaitHandler(&door);
}

} // namespace presenting

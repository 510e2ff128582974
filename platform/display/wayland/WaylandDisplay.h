// The Wayland display backend: one xdg_toplevel per top-level window, the backing images
// presented through shm buffers paced by frame callbacks, and the pointer turned into
// the window manager's input. Implemented: title (UTF-8), app id, fixed size, visibility,
// server-side decorations where offered, the integer scale of the outputs (the
// fractional scale rounded up, shown at the logical size through a viewport), the
// pointer's buttons, motion and wheel, the cursor theme's arrow and busy cursor, the
// close button, the connection lost (the process ends with code 1). While the program
// waits on the network it still answers the compositor's pings, frame callbacks and
// buffer releases, serves other programs' reads of our selections and shows the busy
// cursor; a close request is passed on at once, and other input waits in the display's
// own queue until the loop runs again.
// A scale that changes once windows exist (an output's scale changed, the window moved to
// another output) is taken up: the windows are drawn again at the new scale.
// Not implemented: resizing by the desktop.
#pragma once

#include "platform/window/DisplayBackend.h"

#include "platform/display/wayland/PendingInput.h"
#include "platform/display/wayland/WaylandGlobals.h"
#include "platform/display/wayland/WaylandKeyboard.h"
#include "platform/display/wayland/WaylandPointer.h"
#include "platform/display/wayland/WaylandTopLevel.h"
#include "platform/display/wayland/selection/WaylandSelections.h"

#include <wayland-client.h>

#include <memory>
#include <string>
#include <unordered_map>

class WaylandDisplay : public DisplayBackend {
  public:
    // Null, with the reason in error, when no compositor answers within answerMs or it
    // lacks what a window needs. displayName null: the one WAYLAND_DISPLAY names.
    static std::unique_ptr<WaylandDisplay> open(const char* displayName, int answerMs,
                                                std::string& error);
    ~WaylandDisplay() override;
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    void topLevelCreated(HWND top) override;
    void topLevelChanged(HWND top) override;
    void topLevelDestroyed(HWND top) override;
    void present(HWND top, const PresentedFrame& frame) override;
    void waitForInput(int timeoutMs) override;
    bool inputWaiting() override;
    int blockingBegan() override;
    bool serviceWhileBlocked() override;
    bool setClipboardText(const std::u16string& text) override;
    bool getClipboardText(std::u16string& text) override;
    bool setPrimaryText(const std::u16string& text) override;
    bool getPrimaryText(std::u16string& text) override;

  private:
    explicit WaylandDisplay(wl_display* display);
    // One wait of at most waitMs for the connection, with what it read dispatched. For the
    // loop, the extra poll sources are watched too (sourcesRan tells whether one did
    // work) and input already queued ends the wait before it starts.
    void pump(int waitMs, bool forLoop, bool& sourcesRan);
    void dispatchQueued();
    void flush(short& events);
    void sendAll(bool unpaced);
    void showBusy(bool busy);
    void seatCapabilities(std::uint32_t capabilities);
    bool deliverQueued();
    void noteSerial(std::uint32_t serial);
    // The wait allowed until the keyboard's next repeat, within waitMs (-1: none).
    int untilRepeat(int waitMs) const;
    void scaleMayHaveChanged();
    void rescaleIfWanted();
    HWND topOf(wl_surface* surface) const;
    [[noreturn]] void connectionLost() const;

    struct Disconnect {
        void operator()(wl_display* display) const { wl_display_disconnect(display); }
    };

    // Declared first, so the connection outlives every proxy below.
    std::unique_ptr<wl_display, Disconnect> connection_;
    wl_display* display_;
    std::unique_ptr<WaylandGlobals> globals_;
    PendingInput pending_;
    std::unique_ptr<WaylandPointer> pointer_;
    std::unique_ptr<WaylandKeyboard> keyboard_;
    // Null without a seat: the program keeps its own clipboard then.
    std::unique_ptr<WaylandSelections> selections_;
    std::unordered_map<HWND, std::unique_ptr<WaylandTopLevel>> topLevels_;
    bool windowsMade_ = false;
    // The scale the windows' outputs ask for, once windows exist; 0: none asked yet.
    int wantedScale_ = 0;
    // A close request went to the window manager straight from a handler.
    bool passedOn_ = false;
    bool busy_ = false;
};

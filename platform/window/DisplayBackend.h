// The door between the window manager and a display: the window manager tells the
// backend about top-level windows and hands it finished images to present; the backend
// waits for input (or a timer's time) and feeds it back through WindowInput.h, and may
// keep a clipboard of its own. A backend knows nothing of window procedures or messages.
// The backends live under platform/display/. Only the platform includes this header.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/window/FrameDamage.h"

#include <cairo.h>

#include <memory>
#include <string>

class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;
    virtual void topLevelCreated(HWND top) = 0;
    // Text, icon, size, position, visibility or style changed; read them back with the
    // window calls (GetWindowTextW, GetWindowRect, GetClientRect, IsWindowVisible, ...).
    virtual void topLevelChanged(HWND top) = 0;
    virtual void topLevelDestroyed(HWND top) = 0;
    // The backing image of top changed: repeat the frame's copies on the picture, in
    // order, then show its rectangles from the image (image coordinates). The window
    // manager presents each window at most once a frame interval, and at once before the
    // thread waits.
    virtual void present(HWND top, const PresentedFrame& frame) = 0;
    // Deliver input through WindowInput.h, or return when timeoutMs have passed
    // (-1: no timeout, 0: only poll). Called only when the window manager is idle.
    // A backend that will never deliver input again says so with inputEnded().
    virtual void waitForInput(int timeoutMs) = 0;
    // Input is already there for waitForInput to deliver at once: the loop is only
    // between two inputs, not idle, and work meant for idle time waits.
    virtual bool inputWaiting() { return false; }
    // The thread is about to wait outside the loop (a lookup or an echo on the network);
    // everything drawn has just been presented. Returns a descriptor for the waiter to
    // poll, or -1.
    virtual int blockingBegan() { return -1; }
    // The descriptor is readable while the thread waits, or the thread is busy between
    // two waits: keep the windows alive (what the display asks to be shown again, its
    // liveness checks, other programs' requests for our selections) without delivering
    // input, except that a close request or a window destroyed from outside is passed on
    // at once (inputCloseRequest, inputDestroyed): it cancels the wait. Other input stays
    // queued until the loop waits for it again. True when something is left to serve
    // that will not stir the descriptor again.
    virtual bool serviceWhileBlocked() { return false; }
    // A display with a clipboard of its own answers true; false: use the process clipboard.
    virtual bool setClipboardText(const std::u16string&) { return false; }
    virtual bool getClipboardText(std::u16string&) { return false; }
    // The desktop's PRIMARY selection (the text last selected, pasted with the middle
    // button); false: the display keeps none.
    virtual bool setPrimaryText(const std::u16string&) { return false; }
    virtual bool getPrimaryText(std::u16string&) { return false; }
};

// Installs the backend; null restores the default (NullDisplay.h: no picture, no input).
// The window manager owns it from then on.
void setDisplayBackend(std::unique_ptr<DisplayBackend> backend);
DisplayBackend* displayBackend();

// The backing image of a top-level window: an ARGB32 image of its client area. Null for a
// window that is not a top-level window or does not exist. Owned by the window manager;
// it is replaced when the client size changes.
cairo_surface_t* backingImage(HWND top);

// The interface's integer scale: device pixels per handheld pixel along each axis, 1 to
// 4. Windows, controls, messages and metrics stay in handheld pixels; only the backing
// images (and so the glyphs drawn into them) and the presented windows are this many
// times larger. A backend sets it before the first window is made.
constexpr int maxInterfaceScale = 4;
int interfaceScale();
void setInterfaceScale(int scale); // clamped to 1..maxInterfaceScale
// TOLVAN_SCALE, when it names a whole number from 1 to 4; 0 when it is unset or says
// anything else.
int scaleFromEnvironment();

// Destroys every window, forgets every class, timer, queued message, focus, capture and
// clipboard content, sets the scale back to 1 and installs the default backend: a clean
// state for the next test.
void resetWindowServices();

// The X11 display backend: one X window per top-level window, the backing images put on
// screen, and the X events turned into the window manager's input. Implemented: title
// (UTF-8), icon, fixed size for fixed frames, position, visibility, expose, mouse
// buttons and wheel, motion, keys with text from the input method (from the key's own
// symbol until one opens: the locale is set only then), activation, the
// close button, desktop moves, the window destroyed by another client (the window is
// destroyed), the connection lost (the process ends with code 1), and the CLIPBOARD and
// PRIMARY selections for text. While the program waits on the network it still repaints
// exposes, answers _NET_WM_PING and other programs' requests for its selections, and
// shows a busy cursor; a close request or the window destroyed is passed on at once, and
// other input waits in Xlib's queue until the loop runs again.
// Not implemented: resizing by the desktop (the window keeps the size the program set).
#pragma once

#include "platform/window/DisplayBackend.h"

#include "platform/display/x11/X11Atoms.h"
#include "platform/display/x11/X11Clipboard.h"
#include "platform/display/x11/X11ComposeStarts.h"
#include "platform/display/x11/X11Image.h"
#include "platform/display/x11/X11Input.h"
#include "platform/display/x11/X11TopLevel.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class X11Display : public DisplayBackend {
  public:
    // Null, with the reason in error, when the display cannot be opened or used.
    static std::unique_ptr<X11Display> open(const char* displayName, std::string& error);
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    void topLevelCreated(HWND top) override;
    void topLevelChanged(HWND top) override;
    void topLevelDestroyed(HWND top) override;
    void present(HWND top, const PresentedFrame& frame) override;
    void waitForInput(int timeoutMs) override;
    int blockingBegan() override;
    bool serviceWhileBlocked() override;
    bool setClipboardText(const std::u16string& text) override;
    bool getClipboardText(std::u16string& text) override;
    bool setPrimaryText(const std::u16string& text) override;
    bool getPrimaryText(std::u16string& text) override;

    // The X window that shows top, or 0 (for tests that look at the X side).
    Window windowOf(HWND top) const;
    bool presentsThroughSharedMemory() const { return image_.shared(); }
    Display* connection() const { return connection_.get(); }

  private:
    explicit X11Display(Display* display);
    bool dispatchQueued();
    bool dispatch(XEvent& event);
    void presentAreas(HWND top, const std::vector<PixelRect>& areas);
    void noteExposed(HWND top, int x, int y, int width, int height);
    // Shows what exposes uncovered: when the burst is over, else once a frame at most.
    void presentExposed(bool burstOver);
    static Bool servedWhileBlocked(Display*, XEvent* event, XPointer self);
    // Whether an event that a blocked wait serves waits in Xlib's queue; it stays there.
    bool servableQueued();
    bool isPing(const XEvent& event) const;
    bool isCloseRequest(const XEvent& event) const;
    void showBusy(bool busy);
    bool moved(HWND top, const XConfigureEvent& event);
    bool destroyedOutside(HWND top);
    void noteTime(const XEvent& event);
    HWND topLevelOf(Window window) const;
    // The input method, opened now unless the compose table's first keys may be known;
    // then null until openInputMethodFor meets a key that may begin a sequence.
    XIM inputMethod();
    void openInputMethodFor(XKeyEvent& key);
    XIC inputContextFor(HWND top, int eventType);

    struct CloseDisplay {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    struct CloseInputMethod {
        void operator()(XIM method) const { XCloseIM(method); }
    };

    // Declared first, so the connection outlives every member that talks to the server.
    std::unique_ptr<Display, CloseDisplay> connection_;
    Display* display_;
    // Opened at the first key that may begin a compose sequence, or at the first key or
    // focus event when that cannot be known: it costs more than the rest of start-up
    // (a megabyte of heap for the common UTF-8 table).
    std::unique_ptr<std::remove_pointer_t<XIM>, CloseInputMethod> inputMethod_;
    bool inputMethodTried_ = false;
    const bool composeStartsMayBeKnown_ = X11ComposeStarts::mayBeKnown();
    X11ComposeStarts composeStarts_;
    bool composeStartsRead_ = false;
    X11Atoms atoms_;
    X11Image image_;
    X11Clipboard clipboard_;
    X11Input input_;
    std::unordered_map<HWND, std::unique_ptr<X11TopLevel>> topLevels_;
    std::unordered_map<Window, HWND> byWindow_;
    // What exposes uncovered and has not been shown again yet, per top-level window.
    std::unordered_map<HWND, FrameDamage> exposed_;
    std::chrono::steady_clock::time_point lastExposedShown_{};
    Time lastTime_ = CurrentTime;
    Cursor busyCursor_ = None;
    bool busy_ = false;
};

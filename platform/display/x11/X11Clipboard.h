// The X11 CLIPBOARD selection for text. Setting takes ownership and keeps the text to
// hand out as UTF8_STRING; getting asks the owner and waits a bounded time for its
// answer. Transfers too large for one property (INCR) are not supported either way.
#pragma once

#include "platform/display/x11/X11Atoms.h"

#include <X11/Xlib.h>

#include <string>

class X11Clipboard {
  public:
    X11Clipboard(Display* display, const X11Atoms& atoms);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // False when the server would not give us the selection.
    bool set(const std::u16string& text, Time time);
    // False when there is no owner or the owner did not answer in time; true with an
    // empty text when the owner holds no text.
    bool get(std::u16string& text, Time time, int timeoutMs);
    // Handles the selection events addressed to the clipboard; false for any other.
    bool handleEvent(const XEvent& event);

  private:
    void answerRequest(const XSelectionRequestEvent& request);
    bool convertTarget(const XSelectionRequestEvent& request, Atom property);
    bool waitForAnswer(XEvent& answer, int timeoutMs);
    bool readTransfer(std::u16string& text);
    void dropStaleAnswers();

    Display* display_;
    const X11Atoms& atoms_;
    Window window_;
    std::string owned_;
    bool owning_ = false;
    std::size_t maxPropertyBytes_;
};

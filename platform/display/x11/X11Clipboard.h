// The X11 selections for text: CLIPBOARD (copy and paste) and PRIMARY (what was last
// selected, pasted with the middle button). Setting takes ownership and keeps the text
// to hand out as UTF8_STRING, STRING (Latin-1) or TEXT; getting asks the owner and waits
// a bounded time for its answer. Line ends are LF on the X side and CR LF on ours.
// Transfers too large for one property (INCR) are not supported either way.
#pragma once

#include "platform/display/x11/X11Atoms.h"

#include <X11/Xlib.h>

#include <string>

class X11Clipboard {
  public:
    enum class Selection { Clipboard, Primary };

    X11Clipboard(Display* display, const X11Atoms& atoms);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // False when the server would not give us the selection.
    bool set(Selection selection, const std::u16string& text, Time time);
    // False when there is no owner or the owner did not answer in time; true with an
    // empty text when the owner holds no text.
    bool get(Selection selection, std::u16string& text, Time time, int timeoutMs);
    // Whether the event is a selection event addressed to us. Answering one needs
    // nothing of the program, so it is served even while the program is busy.
    bool addressedToUs(const XEvent& event) const;
    // Handles the selection events addressed to us; false for any other.
    bool handleEvent(const XEvent& event);

  private:
    // What we hold of one selection, in the desktop's form (LF line ends).
    struct Held {
        bool owning = false;
        std::u16string text;
        Time since = CurrentTime;
    };

    Atom atomOf(Selection selection) const;
    Held* heldFor(Atom selection);
    void answerRequest(const XSelectionRequestEvent& request);
    bool convertTarget(const XSelectionRequestEvent& request, Atom property);
    bool putText(const XSelectionRequestEvent& request, Atom property, const Held& held);
    bool ask(Atom selection, Atom target, Time time, int timeoutMs, XEvent& answer);
    bool waitForAnswer(XEvent& answer, int timeoutMs);
    bool readTransfer(std::u16string& text);
    void dropStaleAnswers();

    Display* display_;
    const X11Atoms& atoms_;
    Window window_;
    Held clipboard_;
    Held primary_;
    std::size_t maxPropertyBytes_;
};

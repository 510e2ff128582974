// A person's input, made by the benchmark itself through the XTEST extension: pointer
// moves and clicks at a window's client coordinates, and keys typed as their keysyms.
// The events go through the server's input path exactly as a real device's do, with no
// tool started between them, so a click can be timed from the moment it is sent.
#pragma once

#include <X11/Xlib.h>

#include <string>

class XTestInput {
  public:
    // origin: the watched window's top left corner on the root.
    XTestInput(Display* display, int originX, int originY)
        : display_(display), originX_(originX), originY_(originY) {}

    // A tool run under a profiler is too slow to paint a pushed button between a press
    // and a release sent together; holding the button lets it, as at full speed.
    void holdButtonsFor(unsigned long milliseconds) { holdMillis_ = milliseconds; }

    void moveTo(int x, int y);
    void pressAndRelease();
    void clickAt(int x, int y);
    // ASCII text whose characters are their own keysyms without a modifier (digits, '.',
    // lower-case letters); false for anything else.
    bool type(const std::string& text);
    bool key(const char* keysymName);
    // Waits until the server has taken every event sent so far.
    void sync();

  private:
    bool tap(unsigned long keysym);

    Display* display_;
    int originX_;
    int originY_;
    unsigned long holdMillis_ = 0;
};

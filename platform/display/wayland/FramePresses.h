// What the pointer does on a window with a client-drawn frame: a press that began on the
// client area stays the client's until its button comes up (as a drag off the window's
// edge does), a left press on the caption moves the window, one on the close button
// pushes it, and its release over the button asks to close (as does a release over
// it whose press never reached us). No Wayland calls here: the
// top-level does what the answer says.
#pragma once

#include "platform/display/wayland/PendingInput.h"

class FramePresses {
  public:
    enum class Action {
        none,
        toClient,     // the event, in client coordinates, is the client's
        move,         // the desktop is to move the window (with this press's serial)
        pushChanged,  // the close button looks pushed or released now
        close,        // released over the close button: released, and the window asked to close
    };

    // event in the window image's coordinates (handheld pixels); forClient receives the
    // event in client coordinates when the answer is toClient.
    Action route(const InputEvent& event, int clientWidth, int clientHeight,
                 InputEvent& forClient);
    bool closePushed() const { return closePushed_; }

  private:
    bool closePushed_ = false;
    int clientButtons_ = 0; // presses that began on the client area and are still down
    bool leftDown_ = false; // a left press was seen and its release not yet
};

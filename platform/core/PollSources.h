// Work besides the display that the thread's waits watch: a source (the accessibility
// bridge's main context) hands out one descriptor, readable when it has work, and is
// told before each wait so that the descriptor watches what it should. The display's
// wait and the blocking door's poll consult this registry; with nothing registered they
// poll exactly what they polled before.
#pragma once

#include <poll.h>

class PollSource {
  public:
    virtual ~PollSource() = default;
    // Stays the same while the source is registered.
    virtual int descriptor() const = 0;
    // The thread is about to wait: bring what the descriptor watches up to date.
    virtual void prepare() = 0;
    // The descriptor is readable: do the work. Whatever must reach the program is posted
    // to it, since this also runs while the program itself waits.
    virtual void dispatch() = 0;
};

// The caller keeps the source alive while it is registered.
void addPollSource(PollSource* source);
void removePollSource(PollSource* source);

// poll(2) on fds with every source's descriptor beside them; the sources that stirred are
// dispatched before it returns. The result is poll's for fds alone; sourcesRan tells
// whether a source did work (the loop then looks at its queue again).
int pollWithSources(pollfd* fds, nfds_t count, int timeoutMs, bool& sourcesRan);

// The platform's one "about to block" door. Code that is about to make the thread wait
// outside the message loop (a name lookup, the echo exchange's poll) opens a BlockingWait
// around the wait and polls through it; whoever registered a handler here (the window
// manager) then presents what was drawn, hands out the descriptors it wants watched and
// serves them whenever they stir, so its display keeps answering while the wait lasts.
// The handler may also cancel waits: the user asked to close the window, so the wait in
// progress ends at once as a failure, and so does every later one until the loop has
// handled the request. The sockets need no knowledge of windows and the windows none of
// sockets.
#pragma once

#include <poll.h>

#include <cstddef>
#include <ctime>
#include <vector>

class BlockingWaitHandler {
  public:
    virtual ~BlockingWaitHandler() = default;
    // The thread is about to wait: appends the descriptors to poll for input beside the
    // waiter's own (none, one or several).
    virtual void waitBegins(std::vector<int>& descriptors) = 0;
    // One of them is readable: handle what arrived without running program code. True
    // when some of it is left to handle, so the next poll must not block.
    virtual bool serviceWait() = 0;
    virtual void waitEnds() = 0;
    // Whether waits are cancelled for now. A wait in progress ends as soon as it sees it.
    virtual bool waitsCancelled() = 0;
    // The thread is busy between two waits: look at what arrived, at most as often as
    // the handler finds worth it, so that a run that never waits still sees a close.
    virtual void busyBetweenWaits() = 0;
};

// Installs the handler (null removes it). The caller keeps it alive while installed.
void setBlockingWaitHandler(BlockingWaitHandler* handler);

// For code that keeps the thread busy without waiting, before each step (each request of
// a run): gives the handler its look, and says whether a wait would be cancelled now.
bool waitsCancelled();

// One wait, from construction to destruction. Waits do not nest: one opened while
// another is open (a handler that waited itself) asks the handler nothing.
class BlockingWait {
  public:
    BlockingWait();
    ~BlockingWait();
    BlockingWait(const BlockingWait&) = delete;
    BlockingWait& operator=(const BlockingWait&) = delete;

    // True once the wait is to end as a failure: it was cancelled before it began, or a
    // poll served a request that cancels it.
    bool cancelled() const;
    // poll on the waiter's descriptors (count of them at own), the door's and the extra
    // poll sources' (PollSources.h) together;
    // timeout null waits without limit. The door's are served when they stir. Returns
    // how many of the waiter's own have events, 0 when the timeout passed, the door was
    // served or the wait is cancelled, or -1 with errno from poll.
    int poll(pollfd* own, std::size_t count, const timespec* timeout);

  private:
    BlockingWaitHandler* handler_ = nullptr;
    std::vector<int> descriptors_;
    std::vector<pollfd> watches_;
    bool serveAgain_ = false;
};

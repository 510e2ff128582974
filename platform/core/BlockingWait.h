// The platform's one "about to block" door. Code that is about to make the thread wait
// outside the message loop (the echo exchange's poll) opens a BlockingWait around the
// wait; whoever registered a handler here (the window manager) then presents what was
// drawn and keeps its display answering while the wait lasts. The waiter polls the
// descriptor the handler hands out beside its own and calls service() when it stirs,
// so the sockets need no knowledge of windows and the windows none of sockets.
#pragma once

class BlockingWaitHandler {
  public:
    virtual ~BlockingWaitHandler() = default;
    // The thread is about to wait: returns a descriptor to poll for input beside the
    // waiter's own, or -1 when there is none.
    virtual int waitBegins() = 0;
    // The descriptor is readable: handle what arrived without running program code.
    virtual void serviceWait() = 0;
    virtual void waitEnds() = 0;
};

// Installs the handler (null removes it). The caller keeps it alive while installed.
void setBlockingWaitHandler(BlockingWaitHandler* handler);

// One wait, from construction to destruction. Waits do not nest: one opened while
// another is open (a handler that waited itself) asks the handler nothing.
class BlockingWait {
  public:
    BlockingWait();
    ~BlockingWait();
    BlockingWait(const BlockingWait&) = delete;
    BlockingWait& operator=(const BlockingWait&) = delete;

    // The descriptor to poll beside the waiter's own, or -1.
    int descriptor() const { return descriptor_; }
    void service();

  private:
    BlockingWaitHandler* handler_ = nullptr;
    int descriptor_ = -1;
};

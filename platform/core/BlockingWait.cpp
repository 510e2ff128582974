// The registered handler and the bracket around one wait. A handler is asked about a
// wait only from its start to its end, once each, and never for a wait inside a wait;
// the poll hands the door's descriptors to the handler and the waiter's back to the
// waiter.
#include "platform/core/BlockingWait.h"

#include "platform/core/PollSources.h"

#include <algorithm>
#include <limits>

namespace {

BlockingWaitHandler* installed = nullptr;
bool insideWait = false;

// The timeout in whole milliseconds, rounded up so that a wait never ends early; -1
// without one.
int wholeMs(const timespec* timeout) {
    if (timeout == nullptr) {
        return -1;
    }
    const long long ms =
        static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_nsec + 999'999) / 1'000'000;
    return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

} // namespace

void setBlockingWaitHandler(BlockingWaitHandler* handler) {
    installed = handler;
}

bool waitsCancelled() {
    if (installed == nullptr || insideWait) {
        return false;
    }
    installed->busyBetweenWaits();
    return installed->waitsCancelled();
}

BlockingWait::BlockingWait() {
    if (installed == nullptr || insideWait) {
        return;
    }
    insideWait = true;
    handler_ = installed;
    // A cancelled wait ends before it begins: nothing to present, nothing to watch.
    if (!handler_->waitsCancelled()) {
        handler_->waitBegins(descriptors_);
    }
    // What arrived before the wait began is served at the first poll.
    serveAgain_ = !descriptors_.empty();
}

BlockingWait::~BlockingWait() {
    if (handler_ == nullptr) {
        return;
    }
    // The handler may have been removed meanwhile; only the one still installed hears it.
    if (installed == handler_) {
        handler_->waitEnds();
    }
    insideWait = false;
}

bool BlockingWait::cancelled() const {
    return handler_ != nullptr && installed == handler_ && handler_->waitsCancelled();
}

int BlockingWait::poll(pollfd* own, std::size_t count, const timespec* timeout) {
    if (cancelled()) {
        for (std::size_t i = 0; i < count; ++i) {
            own[i].revents = 0;
        }
        return 0;
    }
    watches_.assign(own, own + count);
    for (int descriptor : descriptors_) {
        watches_.push_back({descriptor, POLLIN, 0});
    }
    // What the handler left over is served now, not when its descriptor next stirs. The
    // extra poll sources (PollSources.h) are watched and served beside both.
    bool sourcesRan = false;
    if (pollWithSources(watches_.data(), watches_.size(), serveAgain_ ? 0 : wholeMs(timeout),
                        sourcesRan) < 0) {
        return -1;
    }
    int ready = 0;
    for (std::size_t i = 0; i < count; ++i) {
        own[i].revents = watches_[i].revents;
        ready += own[i].revents != 0 ? 1 : 0;
    }
    bool stirred = serveAgain_;
    for (std::size_t i = count; i < watches_.size(); ++i) {
        stirred = stirred || watches_[i].revents != 0;
    }
    if (stirred && installed == handler_) {
        serveAgain_ = handler_->serviceWait();
    }
    return ready;
}

// The registered handler and the bracket around one wait. A handler is asked about a
// wait only from its start to its end, once each, and never for a wait inside a wait.
#include "platform/core/BlockingWait.h"

#include "platform/core/PollSources.h"

namespace {

BlockingWaitHandler* installed = nullptr;
bool insideWait = false;

} // namespace

void setBlockingWaitHandler(BlockingWaitHandler* handler) {
    installed = handler;
}

BlockingWait::BlockingWait() {
    if (installed == nullptr || insideWait) {
        return;
    }
    insideWait = true;
    handler_ = installed;
    // Extra poll sources (PollSources.h) are served through the same descriptor.
    descriptor_ = joinWaitDescriptor(handler_->waitBegins());
}

BlockingWait::~BlockingWait() {
    if (handler_ == nullptr) {
        return;
    }
    // The handler may have been removed meanwhile; only the one still installed hears it.
    if (installed == handler_) {
        handler_->waitEnds();
    }
    leaveJoinedWait();
    insideWait = false;
}

void BlockingWait::service() {
    if (handler_ != nullptr && installed == handler_) {
        serviceJoinedWait([this] { handler_->serviceWait(); });
    }
}

// The registry of extra poll sources and the two ways a wait consults it: beside the
// caller's descriptors in one poll, or joined with the blocking door's descriptor into
// one epoll descriptor, made when the wait opens and closed when it ends.
#include "platform/core/PollSources.h"

#include <algorithm>
#include <vector>

#include <sys/epoll.h>
#include <unistd.h>

namespace {

std::vector<PollSource*> sources;

struct JoinedWait {
    int own = -1;
    int joined = -1;
};
JoinedWait openWait;

void prepareAll() {
    for (PollSource* source : std::vector<PollSource*>(sources)) {
        source->prepare();
    }
}

bool readableNow(int descriptor) {
    pollfd probe{descriptor, POLLIN, 0};
    return poll(&probe, 1, 0) > 0 && probe.revents != 0;
}

// Dispatches each source whose descriptor is readable; true when any was.
bool dispatchReady() {
    bool ran = false;
    for (PollSource* source : std::vector<PollSource*>(sources)) {
        if (std::find(sources.begin(), sources.end(), source) != sources.end() &&
            readableNow(source->descriptor())) {
            source->dispatch();
            ran = true;
        }
    }
    return ran;
}

} // namespace

void addPollSource(PollSource* source) {
    if (source != nullptr && std::find(sources.begin(), sources.end(), source) == sources.end()) {
        sources.push_back(source);
    }
}

void removePollSource(PollSource* source) {
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

int pollWithSources(pollfd* fds, nfds_t count, int timeoutMs, bool& sourcesRan) {
    sourcesRan = false;
    if (sources.empty()) {
        return poll(fds, count, timeoutMs);
    }
    prepareAll();
    std::vector<pollfd> all(fds, fds + count);
    for (PollSource* source : sources) {
        all.push_back({source->descriptor(), POLLIN, 0});
    }
    const int result = poll(all.data(), all.size(), timeoutMs);
    int ownReady = 0;
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = all[i].revents;
        ownReady += all[i].revents != 0 ? 1 : 0;
    }
    if (result > ownReady) {
        sourcesRan = dispatchReady();
    }
    return result < 0 ? result : ownReady;
}

int joinWaitDescriptor(int own) {
    openWait = JoinedWait{own, -1};
    if (sources.empty()) {
        return own;
    }
    prepareAll();
    const int joined = epoll_create1(EPOLL_CLOEXEC);
    if (joined < 0) {
        return own;
    }
    std::vector<int> watched;
    if (own >= 0) {
        watched.push_back(own);
    }
    for (PollSource* source : sources) {
        watched.push_back(source->descriptor());
    }
    for (int descriptor : watched) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = descriptor;
        epoll_ctl(joined, EPOLL_CTL_ADD, descriptor, &event);
    }
    openWait.joined = joined;
    return joined;
}

void serviceJoinedWait(const std::function<void()>& serviceOwn) {
    if (openWait.joined < 0) {
        serviceOwn();
        return;
    }
    if (openWait.own >= 0 && readableNow(openWait.own)) {
        serviceOwn();
    }
    if (dispatchReady()) {
        prepareAll();
    }
}

void leaveJoinedWait() {
    if (openWait.joined >= 0) {
        close(openWait.joined);
    }
    openWait = JoinedWait{};
}

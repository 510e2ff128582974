// The registry of extra poll sources and the one way a wait consults it: beside the
// caller's descriptors in one poll, the sources that stirred dispatched after it.
#include "platform/core/PollSources.h"

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace {

std::vector<PollSource*> sources;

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

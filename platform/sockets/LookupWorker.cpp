// The worker's state is shared by the two threads and kept alive by whichever lets go
// last: the waiter may stop waiting (a cancelled wait, the program ending) while the
// worker is still inside the C library's resolver, which cannot be interrupted. The
// worker writes its result, marks it done and then signals an eventfd that the waiter
// polls through the door; the waiter reads the result only once it is marked done.
#include "platform/sockets/LookupWorker.h"

#include "platform/core/BlockingWait.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// A name from the hosts file or a local cache comes back well within this; only a
// lookup that goes out to a name server opens the door.
constexpr timespec answeredAtOnce{0, 2'000'000};

struct Lookup {
    BlockingLookup lookup = nullptr;
    std::string name;
    int signal = -1;
    std::atomic<bool> done = false;
    bool found = false;
    std::uint32_t address = 0;

    Lookup() = default;
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;
    ~Lookup() {
        if (signal >= 0) {
            close(signal);
        }
    }
};

// The lookup that ran last, while it may still be running.
std::shared_ptr<Lookup> unfinished;

void* runLookup(void* context) {
    auto* handedOver = static_cast<std::shared_ptr<Lookup>*>(context);
    std::shared_ptr<Lookup> lookup = std::move(*handedOver);
    delete handedOver;
    std::uint32_t address = 0;
    lookup->found = lookup->lookup(lookup->name.c_str(), &address);
    lookup->address = address;
    lookup->done.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    // The counter cannot overflow from one write; a failure would only leave the waiter
    // to its own poll, which never fails to see done.
    [[maybe_unused]] ssize_t written = write(lookup->signal, &one, sizeof one);
    return nullptr;
}

bool startWorker(const std::shared_ptr<Lookup>& lookup) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Signals stay with the program's own thread: the worker starts with all blocked.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    auto* handedOver = new std::shared_ptr<Lookup>(lookup);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, runLookup, handedOver);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete handedOver;
        return false;
    }
    return true;
}

bool finished(const Lookup& lookup) {
    return lookup.done.load(std::memory_order_acquire);
}

// True once the lookup has ended; false when the wait was cancelled first.
bool awaitEnd(const Lookup& lookup) {
    pollfd watch{lookup.signal, POLLIN, 0};
    if (finished(lookup) || (ppoll(&watch, 1, &answeredAtOnce, nullptr) > 0 && finished(lookup))) {
        return true;
    }
    BlockingWait blocking;
    while (!finished(lookup)) {
        if (blocking.cancelled()) {
            return false;
        }
        watch.revents = 0;
        if (blocking.poll(&watch, 1, nullptr) < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

} // namespace

bool lookUpBehindDoor(BlockingLookup lookup, const char* name, std::uint32_t* address) {
    // A close already asked for: this request fails as the one before it did.
    if (waitsCancelled()) {
        return false;
    }
    if (unfinished != nullptr && !awaitEnd(*unfinished)) {
        return false;
    }
    unfinished.reset();
    auto next = std::make_shared<Lookup>();
    next->lookup = lookup;
    next->name = name;
    next->signal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (next->signal < 0 || !startWorker(next)) {
        // No descriptor or thread to spare: the lookup blocks this thread, as it would
        // without a door.
        return lookup(name, address);
    }
    unfinished = next;
    if (!awaitEnd(*next)) {
        return false;
    }
    unfinished.reset();
    if (!next->found) {
        return false;
    }
    *address = next->address;
    return true;
}

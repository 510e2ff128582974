// One round of the context is prepare, query, poll, check and dispatch. prepare() does the
// first two and mirrors what the context asked for into the epoll descriptor; dispatch()
// reads what is ready without waiting, and checks and dispatches.
#include "platform/access/GlibContextSource.h"

#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

GlibContextSource::GlibContextSource() : context_(g_main_context_default()) {
    acquired_ = g_main_context_acquire(context_) != FALSE;
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (epoll_ >= 0 && timer_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = timer_;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &event);
    }
}

GlibContextSource::~GlibContextSource() {
    if (acquired_) {
        g_main_context_release(context_);
    }
    if (timer_ >= 0) {
        close(timer_);
    }
    if (epoll_ >= 0) {
        close(epoll_);
    }
}

void GlibContextSource::prepare() {
    // A round the wait left unfinished (it ended for the display) is dropped: preparing
    // again forgets its pending dispatches, and what was ready is found ready again, so
    // nothing is dispatched here, where the loop could not see what it posts.
    g_main_context_prepare(context_, &priority_);
    gint timeoutMs = -1;
    if (fds_.empty()) {
        fds_.resize(8);
    }
    for (;;) {
        const gint needed = g_main_context_query(context_, priority_, &timeoutMs, fds_.data(),
                                                 static_cast<gint>(fds_.size()));
        if (needed <= static_cast<gint>(fds_.size())) {
            fds_.resize(static_cast<std::size_t>(needed));
            break;
        }
        fds_.resize(static_cast<std::size_t>(needed));
    }
    prepared_ = true;
    std::map<int, unsigned> wanted;
    for (const GPollFD& fd : fds_) {
        unsigned events = 0;
        events |= (fd.events & G_IO_IN) ? unsigned{EPOLLIN} : 0u;
        events |= (fd.events & G_IO_OUT) ? unsigned{EPOLLOUT} : 0u;
        events |= (fd.events & G_IO_PRI) ? unsigned{EPOLLPRI} : 0u;
        wanted[fd.fd] |= events;
    }
    watch(wanted);
    armTimer(timeoutMs);
}

void GlibContextSource::watch(const std::map<int, unsigned>& wanted) {
    for (const auto& [fd, events] : watched_) {
        if (wanted.find(fd) == wanted.end()) {
            epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr); // may be closed already
        }
    }
    for (const auto& [fd, events] : wanted) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        auto known = watched_.find(fd);
        if (known != watched_.end() && known->second == events) {
            continue;
        }
        // A descriptor closed and opened again under the same number left the set when
        // it was closed: modifying it fails, adding it works.
        if (known == watched_.end() || epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) != 0) {
            if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0 && errno == EEXIST) {
                epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
            }
        }
    }
    watched_ = wanted;
}

void GlibContextSource::armTimer(int timeoutMs) {
    itimerspec when{};
    if (timeoutMs == 0) {
        when.it_value.tv_nsec = 1; // due now: the descriptor is readable at once
    } else if (timeoutMs > 0) {
        when.it_value.tv_sec = timeoutMs / 1000;
        when.it_value.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    }
    timerfd_settime(timer_, 0, &when, nullptr);
}

void GlibContextSource::dispatch() {
    if (!prepared_) {
        prepare();
    }
    prepared_ = false;
    std::uint64_t expirations = 0;
    (void)!read(timer_, &expirations, sizeof expirations);
    std::vector<pollfd> probe;
    probe.reserve(fds_.size());
    for (const GPollFD& fd : fds_) {
        probe.push_back({fd.fd, static_cast<short>(fd.events), 0});
    }
    if (!probe.empty()) {
        poll(probe.data(), probe.size(), 0);
    }
    for (std::size_t i = 0; i < fds_.size(); ++i) {
        fds_[i].revents = static_cast<gushort>(probe[i].revents);
    }
    if (g_main_context_check(context_, priority_, fds_.data(), static_cast<gint>(fds_.size()))) {
        g_main_context_dispatch(context_);
    }
}

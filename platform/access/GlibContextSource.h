// GLib's default main context as a poll source (platform/core/PollSources.h): the
// descriptors the context asks for and its next timeout are kept in one epoll descriptor
// (the timeout as a timer descriptor inside it), and the context's sources are
// dispatched from our loop and from blocking waits. The context is never run by a loop
// of its own.
#pragma once

#include "platform/core/PollSources.h"

#include <glib.h>

#include <map>
#include <vector>

class GlibContextSource : public PollSource {
  public:
    GlibContextSource();
    ~GlibContextSource() override;
    GlibContextSource(const GlibContextSource&) = delete;
    GlibContextSource& operator=(const GlibContextSource&) = delete;

    bool ready() const { return epoll_ >= 0 && timer_ >= 0 && acquired_; }
    int descriptor() const override { return epoll_; }
    void prepare() override;
    void dispatch() override;

  private:
    void watch(const std::map<int, unsigned>& wanted);
    void armTimer(int timeoutMs);

    GMainContext* context_;
    bool acquired_ = false;
    int epoll_ = -1;
    int timer_ = -1;
    bool prepared_ = false;
    gint priority_ = 0;
    std::vector<GPollFD> fds_;
    std::map<int, unsigned> watched_; // descriptor -> epoll events
};

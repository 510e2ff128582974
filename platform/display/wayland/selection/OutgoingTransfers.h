// Our selection text on its way to other programs, one pipe a reader. Nothing here
// blocks: each pipe takes what it can now, the rest waits until the pipe drains (the
// display polls the descriptors and calls serve), and a reader that closed its end, or
// took nothing for a long while, is dropped. A bounded number run at once.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class OutgoingTransfers {
  public:
    OutgoingTransfers() = default;
    ~OutgoingTransfers();
    OutgoingTransfers(const OutgoingTransfers&) = delete;
    OutgoingTransfers& operator=(const OutgoingTransfers&) = delete;

    // Takes the descriptor over (it is closed when the bytes are written or dropped).
    void start(int fd, std::shared_ptr<const std::string> bytes);
    // One entry (POLLOUT) for each pipe that still has bytes to take.
    void pollDescriptors(std::vector<pollfd>& fds) const;
    void serve();
    std::size_t inProgress() const { return transfers_.size(); }

    static constexpr std::size_t maxAtOnce = 16;
    static constexpr std::chrono::seconds patience{10};

  private:
    using Clock = std::chrono::steady_clock;
    struct Transfer {
        int fd;
        std::shared_ptr<const std::string> bytes;
        std::size_t written;
        Clock::time_point lastProgress;
    };

    // Writes what the pipe takes; true when the transfer is over (done or dropped).
    static bool writeSome(Transfer& transfer, Clock::time_point now);
    void dropFinished(Clock::time_point now);

    std::vector<Transfer> transfers_;
};

// The bytes are shared between the readers of one text, so a large selection read by
// several programs at once is held once.
#include "platform/display/wayland/selection/OutgoingTransfers.h"

#include "platform/display/wayland/selection/PipeWriting.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// A reader still waiting sees an ordinary end of file, with its text cut short.
OutgoingTransfers::~OutgoingTransfers() {
    for (const Transfer& transfer : transfers_) {
        close(transfer.fd);
    }
}

void OutgoingTransfers::start(int fd, std::shared_ptr<const std::string> bytes) {
    const Clock::time_point now = Clock::now();
    // Stalled transfers go before the count is checked, so they do not take a place from the new
    // reader.
    dropFinished(now);
    const int flags = fcntl(fd, F_GETFL);
    if (transfers_.size() >= maxAtOnce || flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        close(fd);
        return;
    }
    Transfer transfer{fd, std::move(bytes), 0, now};
    // A text that fits in the pipe is finished here and never enters the list.
    if (writeSome(transfer, now)) {
        close(fd);
        return;
    }
    transfers_.push_back(std::move(transfer));
}

void OutgoingTransfers::pollDescriptors(std::vector<pollfd>& fds) const {
    // Entries are appended after what fds already holds. serve needs no poll results back, as it
    // tries each pipe itself.
    for (const Transfer& transfer : transfers_) {
        fds.push_back(pollfd{transfer.fd, POLLOUT, 0});
    }
}

void OutgoingTransfers::serve() {
    const Clock::time_point now = Clock::now();
    for (Transfer& transfer : transfers_) {
        if (writeSome(transfer, now)) {
            close(transfer.fd);
            // Only marked here, because erasing would upset the loop; dropFinished removes it.
            transfer.fd = -1;
        }
    }
    dropFinished(now);
}

bool OutgoingTransfers::writeSome(Transfer& transfer, Clock::time_point now) {
    const std::string& bytes = *transfer.bytes;
    // With a 64 KiB pipe and 100000 bytes, the first write takes 65536 and the next gives EAGAIN;
    // the other 34464 wait for serve. Empty text skips the loop and is over at once.
    while (transfer.written < bytes.size()) {
        const ssize_t count = writeWithoutBrokenPipeSignal(
            transfer.fd, bytes.data() + transfer.written, bytes.size() - transfer.written);
        if (count > 0) {
            transfer.written += static_cast<std::size_t>(count);
            // Patience runs from the last bytes taken, so a slow but steady reader may take far
            // longer than ten seconds in all.
            transfer.lastProgress = now;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            return false; // full: the rest waits for the reader
        } else {
            return true; // the reader went away (EPIPE) or the pipe failed
        }
    }
    return true;
}

void OutgoingTransfers::dropFinished(Clock::time_point now) {
    for (Transfer& transfer : transfers_) {
        // Entries that serve has closed hold -1 and are only erased below. The time limit is
        // checked only when start or serve runs.
        if (transfer.fd >= 0 && now - transfer.lastProgress > patience) {
            close(transfer.fd);
            transfer.fd = -1;
        }
    }
    std::erase_if(transfers_, [](const Transfer& transfer) { return transfer.fd < 0; });
}

// A broken pipe's SIGPIPE goes to the thread that wrote, so blocking it in this thread
// and taking it with sigtimedwait touches no other thread. A SIGPIPE that was already
// pending before the write is someone else's and stays pending.
#include "platform/display/wayland/selection/PipeWriting.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

ssize_t writeWithoutBrokenPipeSignal(int fd, const void* data, std::size_t size) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
    const ssize_t written = write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !alreadyPending) {
        const timespec none{};
        while (sigtimedwait(&brokenPipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

// A write to a pipe whose reader may already have gone. Such a write raises SIGPIPE,
// which ends the process unless the signal is ignored, and the program cannot assume it
// is: so the signal is held back for the one write and, when the write raised it,
// taken back before it is let through again. Other signals are left alone.
#pragma once

#include <sys/types.h>

#include <cstddef>

// write(2) with EPIPE instead of SIGPIPE when the reader has gone.
ssize_t writeWithoutBrokenPipeSignal(int fd, const void* data, std::size_t size);

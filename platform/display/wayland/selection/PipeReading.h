// Reads another program's selection text from a pipe until it closes its end, waiting at
// most until a deadline for the whole text and taking at most a bound of bytes: a writer
// that never writes, never closes or sends too much gives false, never a hang.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

bool readWholePipe(int fd, std::chrono::steady_clock::time_point deadline, std::size_t maxBytes,
                   std::string& bytes);

// The system's ping as the yardstick of the network figures: the whole process of
// `ping -c N -i 0 -q 127.0.0.1`, checked to have had every echo answered, and ping's own
// cost per echo, which leaves its start-up out. -i 0 needs root.
#pragma once

#include <cstdint>
#include <string>

// Microseconds for the whole process, or -1 (and a line on standard error) when ping is
// missing, fails, or reports anything but `count` replies. scratchFile receives its
// summary.
std::int64_t timePing(int count, const std::string& scratchFile);

// One round of ping's cost per echo: (1,000 echoes - 1 echo) / 999, in microseconds, or
// a negative number on failure.
double pingMicrosPerEcho(const std::string& scratchFile);

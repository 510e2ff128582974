// Starting a program and timing it on the monotonic clock, for the whole-process
// benchmarks: the clock is read just before the process is spawned, so the figure holds
// everything the user waits for (exec, the loader, the program's own start). It also
// reads a running process's peak resident size. Nothing here knows any one program.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Microseconds on CLOCK_MONOTONIC.
std::int64_t monotonicMicros();

struct Spawned {
    pid_t pid = -1;
    std::int64_t startMicros = 0; // read just before the spawn
};

// Starts program with argv (argv[0] included) and the environment with `overrides`
// ("NAME=value", or "NAME=" to empty a variable) applied. Its standard output goes to
// outputPath (/dev/null by default); standard error is kept so that a failing program
// can say why.
Spawned spawnProgram(const std::vector<std::string>& argv,
                     const std::vector<std::string>& overrides = {},
                     const std::string& outputPath = "/dev/null");

// Waits for the process to exit; returns its exit status (128 + signal when killed), or
// -1 when it is still running after timeoutMicros (it is then killed).
int waitForExit(pid_t pid, std::int64_t timeoutMicros, std::int64_t* exitMicros = nullptr);

// Ends a process this benchmark started and reaps it.
void stopProgram(pid_t pid);

// The whole process: spawn to exit, in microseconds; -1 when it fails or exits non-zero.
std::int64_t timeWholeProcess(const std::vector<std::string>& argv,
                              const std::vector<std::string>& overrides = {},
                              const std::string& outputPath = "/dev/null",
                              std::int64_t timeoutMicros = 60'000'000);

// VmHWM of a running process in KiB, or -1.
long peakResidentKib(pid_t pid);

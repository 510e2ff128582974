// Spawning, waiting and reading /proc for the whole-process benchmarks. posix_spawn keeps
// the time between the clock reading and the exec small and the same for every program
// timed, which is what a side-by-side figure needs.
#include "bench/net/ProcessTimer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

std::int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

namespace {

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string line = *entry;
        bool replaced = false;
        for (const std::string& o : overrides) {
            std::string name = o.substr(0, o.find('=') + 1);
            replaced = replaced || line.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            out.push_back(line);
        }
    }
    out.insert(out.end(), overrides.begin(), overrides.end());
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

} // namespace

Spawned spawnProgram(const std::vector<std::string>& argv,
                     const std::vector<std::string>& overrides, const std::string& outputPath) {
    // Built before the clock starts: it is the benchmark's work, not the program's.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(overrides);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Spawned out;
    out.startMicros = monotonicMicros();
    if (posix_spawnp(&out.pid, argp[0], &quiet, nullptr, argp.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argp[0], std::strerror(errno));
        out.pid = -1;
    }
    posix_spawn_file_actions_destroy(&quiet);
    return out;
}

int waitForExit(pid_t pid, std::int64_t timeoutMicros, std::int64_t* exitMicros) {
    const std::int64_t deadline = monotonicMicros() + timeoutMicros;
    // A process descriptor wakes us the moment the child exits, without spinning beside
    // the program being timed.
    int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (exitMicros != nullptr) {
                *exitMicros = monotonicMicros();
            }
            if (exited >= 0) {
                close(exited);
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        const std::int64_t left = deadline - monotonicMicros();
        if (done < 0 || left <= 0) {
            if (done == 0) {
                stopProgram(pid);
            }
            if (exited >= 0) {
                close(exited);
            }
            return -1;
        }
        if (exited >= 0) {
            pollfd wait{exited, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(std::min<std::int64_t>(left / 1000 + 1, 1000)));
        } else {
            usleep(50); // short enough not to blur a figure of a few milliseconds
        }
    }
}

void stopProgram(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    // A terminate first, so that a tool run under a profiler can write its profile; the
    // tool itself ends at once on it. What is still there after two seconds is killed.
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 2000; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return;
        }
        usleep(1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

std::int64_t timeWholeProcess(const std::vector<std::string>& argv,
                              const std::vector<std::string>& overrides,
                              const std::string& outputPath, std::int64_t timeoutMicros) {
    Spawned child = spawnProgram(argv, overrides, outputPath);
    if (child.pid < 0) {
        return -1;
    }
    std::int64_t end = 0;
    int status = waitForExit(child.pid, timeoutMicros, &end);
    if (status != 0) {
        std::fprintf(stderr, "%s exited with status %d\n", argv[0].c_str(), status);
        return -1;
    }
    return end - child.startMicros;
}

long peakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// Xvfb writes its display number to the descriptor named by -displayfd once it accepts
// connections, so no free number has to be guessed and no retry loop is needed. The
// read is bounded, so a server that never comes up fails the test.
#include "tests/platform/display/XvfbServer.h"

#include "tests/platform/display/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

constexpr int startTimeoutMs = 10000;

std::string readDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    while (true) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, startTimeoutMs) <= 0 || read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    return number;
}

} // namespace

bool XvfbServer::installed() {
    return programOnPath("Xvfb");
}

XvfbServer::XvfbServer() {
    int channel[2];
    if (!installed() || pipe(channel) != 0) {
        return;
    }
    const std::string fd = std::to_string(channel[1]);
    const char* argv[] = {"Xvfb", "-displayfd",  fd.c_str(), "-nolisten", "tcp",  "-screen",
                          "0",    "1024x768x24", "-br",      "-noreset",  nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    const std::string number = pid_ > 0 ? readDisplayNumber(channel[0]) : std::string();
    close(channel[0]);
    if (!number.empty()) {
        display_ = ":" + number;
    }
}

void XvfbServer::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            return;
        }
        usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

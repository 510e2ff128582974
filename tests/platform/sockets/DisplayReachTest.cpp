// Whether a root start may become its real user without losing the display: decided by
// the X authority file that user's Xlib will read, looked at with the user's ids. Each
// case runs in a forked child, since the look changes the process's effective ids and
// environment; the child also checks that root's ids and groups come back after it.
#include "platform/sockets/PrivilegeDrop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobodyId = 65534;

// 0 when the look said reachable, 1 when not, 2 when root's ids or groups did not come back.
int lookInChild(const char* display, const char* authority) {
    pid_t child = fork();
    if (child == 0) {
        setenv("TOLVAN_DISPLAY", display, 1);
        setenv("XAUTHORITY", authority, 1);
        int groupsBefore = getgroups(0, nullptr);
        bool reachable = userCanReachDisplay(RealUser{nobodyId, nobodyId, true});
        uid_t r, e, s;
        bool restored = getresuid(&r, &e, &s) == 0 && r == 0 && e == 0 && s == 0 &&
                        getegid() == 0 && getgroups(0, nullptr) == groupsBefore;
        _exit(!restored ? 2 : reachable ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

} // namespace

TEST(DisplayReach, AuthorityFileMustBeReadable) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to look with another user's ids";
    }
    std::string file = "/tmp/tolvan-xauthority-" + std::to_string(getpid());
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(lookInChild("x11", file.c_str()), 1) << "a cookie only root may read";
    EXPECT_EQ(lookInChild("headless", file.c_str()), 0) << "no display server at all";
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(lookInChild("x11", file.c_str()), 0) << "a cookie the user may read";
    unlink(file.c_str());
    EXPECT_EQ(lookInChild("x11", file.c_str()), 0) << "no cookie involved";
}

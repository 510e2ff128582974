// The built program started with privilege for its raw socket: a copy of the binary
// carrying the file capability CAP_NET_RAW (the README's way) run by an unprivileged
// user, root running it on behalf of sudo's caller, and a setuid-root copy, each in a
// network namespace where only a raw socket can be opened. Once it is up, its status
// file must show no capability left in any set, no_new_privs set and, where a user
// started it, that user's ids; and its echoes must still work.
#include "tests/faults/FaultHarness.h"
#include "tests/net/NamespaceChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <linux/capability.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t nobodyId = 65534;

// A sanitizer build reports fontconfig's lifetime allocations as leaks at exit, and in a
// process started with a file capability it does not take ASAN_OPTIONS, which would
// turn that report off: there the exit code says nothing about the program.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool exitCodeMeaningful = false;
#else
constexpr bool exitCodeMeaningful = true;
#endif

const std::string pingThenSave = spot::clickStep(spot::hostX, spot::hostY) + "type 127.0.0.1\n" +
                                 spot::clickStep(spot::pingX, spot::pingY) +
                                 spot::clickStep(spot::logX, spot::logY) + "wait 3000\n" +
                                 "close\n";

// What setcap cap_net_raw+ep writes: permitted CAP_NET_RAW, raised to effective at exec.
bool grantRawSockets(const std::string& program) {
    vfs_cap_data capability{};
    capability.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
    capability.data[0].permitted = 1u << CAP_NET_RAW;
    return setxattr(program.c_str(), "security.capability", &capability, XATTR_CAPS_SZ_2, 0) == 0;
}

enum class Start { AsNobody, AsRoot, AsRootThroughSudo };

// In the child: a namespace without ping sockets, then nobody's identity (or root's with
// sudo's note of its caller), then the program. Exits 126 when the namespace cannot be
// made, 127 when exec fails.
[[noreturn]] void startProgram(const ScratchFolder& folder, Start start) {
    NamespaceSetup setup;
    std::string whyNot;
    if (!enterNamespace(setup, &whyNot)) {
        _exit(126);
    }
    // A test run through sudo itself must not pass its own caller on.
    unsetenv("SUDO_UID");
    unsetenv("SUDO_GID");
    if (start == Start::AsRootThroughSudo) {
        setenv("SUDO_UID", std::to_string(nobodyId).c_str(), 1);
        setenv("SUDO_GID", std::to_string(nobodyId).c_str(), 1);
    }
    if (start == Start::AsNobody &&
        (setgroups(0, nullptr) != 0 || setresgid(nobodyId, nobodyId, nobodyId) != 0 ||
         setresuid(nobodyId, nobodyId, nobodyId) != 0)) {
        _exit(126);
    }
    setenv("TOLVAN_DISPLAY", "headless", 1);
    setenv("TOLVAN_SCRIPT", (folder / "script").c_str(), 1);
    setenv("HOME", folder.path().c_str(), 1);
    int errors = open((folder / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(errors, STDERR_FILENO);
    std::string program = folder / "tolvan";
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// The privilege lines of a running process's status file: ids, groups, no_new_privs and
// every capability set, the bounding set included.
std::vector<std::string> privilegeLines(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::vector<std::string> lines;
    for (std::string line; std::getline(status, line);) {
        for (const char* field : {"Uid:", "Gid:", "Groups:", "NoNewPrivs:", "Cap"}) {
            if (line.rfind(field, 0) == 0) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// In the order of the status file.
const std::vector<std::string> nobodyWithNothing = {
    "Uid:\t65534\t65534\t65534\t65534", "Gid:\t65534\t65534\t65534\t65534",
    "CapInh:\t0000000000000000",        "CapPrm:\t0000000000000000",
    "CapEff:\t0000000000000000",        "CapBnd:\t0000000000000000",
    "CapAmb:\t0000000000000000",        "NoNewPrivs:\t1"};

// The lines without the one that starts with field.
std::vector<std::string> without(std::vector<std::string> lines, const std::string& field) {
    std::erase_if(lines, [&](const std::string& line) { return line.rfind(field, 0) == 0; });
    return lines;
}

// The group ids of the Groups line.
std::vector<std::string> groupIds(const std::vector<std::string>& lines) {
    std::vector<std::string> ids;
    for (const std::string& line : lines) {
        if (line.rfind("Groups:", 0) == 0) {
            std::istringstream in(line.substr(7));
            for (std::string id; in >> id;) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

bool waitForFile(const std::string& path, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct StartedRun {
    bool saved = false;
    int status = 0;
    std::vector<std::string> privileges;
    std::string log;
};

// Starts the program in the child, reads its status file once the log is saved (its run
// of four is over and it waits before it closes), and reaps it.
StartedRun runStarted(const ScratchFolder& folder, Start start) {
    StartedRun run;
    pid_t child = fork();
    if (child == 0) {
        startProgram(folder, start);
    }
    if (child < 0) {
        return run;
    }
    run.saved = waitForFile(folder / "PingLog.txt", std::chrono::seconds(30));
    run.privileges = privilegeLines(child);
    if (!run.saved) {
        kill(child, SIGKILL);
    }
    waitpid(child, &run.status, 0);
    if (run.saved) {
        run.log = readWholeFile(folder / "PingLog.txt");
    }
    return run;
}

bool exitedWith(const StartedRun& run, int code) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code;
}

void preparedFolder(const ScratchFolder& folder) {
    ASSERT_TRUE(placeProgram(folder.path()));
    writeWholeFile(folder / "script", pingThenSave);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
}

} // namespace

TEST(CapabilityDrop, CapNetRawIsGoneOnceStarted) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to set a file capability and to become another user";
    }
    ScratchFolder folder("capabilities");
    preparedFolder(folder);
    if (!grantRawSockets(folder / "tolvan")) {
        GTEST_SKIP() << "this file system keeps no file capabilities";
    }
    StartedRun run = runStarted(folder, Start::AsNobody);
    ASSERT_FALSE(exitedWith(run, 126)) << "cannot make the namespace or become nobody here";
    ASSERT_TRUE(run.saved) << "the program saved no log";
    if (run.log.find("code#1") != std::string::npos) {
        GTEST_SKIP() << "file capabilities are not honoured here";
    }
    EXPECT_NE(run.log.find(" Packs: sent[4] recieved[4] lost[0]\n"), std::string::npos) << run.log;
    // Without CAP_SETPCAP the bounding set cannot be emptied; no_new_privs makes it moot.
    EXPECT_EQ(without(without(run.privileges, "Groups:"), "CapBnd:"),
              without(nobodyWithNothing, "CapBnd:"));
    EXPECT_TRUE(groupIds(run.privileges).empty());
    EXPECT_TRUE(exitedWith(run, 0) || !exitCodeMeaningful)
        << run.status << ": " << readWholeFile(folder / "errors");
}

TEST(CapabilityDrop, SudoRootBecomesTheCaller) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    ScratchFolder folder("sudo");
    preparedFolder(folder);
    StartedRun run = runStarted(folder, Start::AsRootThroughSudo);
    ASSERT_FALSE(exitedWith(run, 126)) << "cannot make the namespace here";
    ASSERT_TRUE(run.saved) << "the program saved no log: " << readWholeFile(folder / "errors");
    EXPECT_NE(run.log.find(" Packs: sent[4] recieved[4] lost[0]\n"), std::string::npos) << run.log;
    EXPECT_EQ(without(run.privileges, "Groups:"), nobodyWithNothing);
    // nobody's own groups, not root's.
    for (const std::string& id : groupIds(run.privileges)) {
        EXPECT_NE(id, "0");
    }
    EXPECT_TRUE(exitedWith(run, 0)) << run.status << ": " << readWholeFile(folder / "errors");
}

TEST(CapabilityDrop, LoneRootStaysUidZeroCannotGain) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    ScratchFolder folder("root");
    preparedFolder(folder);
    StartedRun run = runStarted(folder, Start::AsRoot);
    ASSERT_FALSE(exitedWith(run, 126)) << "cannot make the namespace here";
    ASSERT_TRUE(run.saved) << "the program saved no log: " << readWholeFile(folder / "errors");
    EXPECT_NE(run.log.find(" Packs: sent[4] recieved[4] lost[0]\n"), std::string::npos) << run.log;
    std::vector<std::string> expected = nobodyWithNothing;
    expected[0] = "Uid:\t0\t0\t0\t0";
    expected[1] = "Gid:\t0\t0\t0\t0";
    EXPECT_EQ(without(run.privileges, "Groups:"), expected);
    EXPECT_TRUE(exitedWith(run, 0)) << run.status << ": " << readWholeFile(folder / "errors");
}

TEST(CapabilityDrop, ASetuidRootCopyBecomesTheUserWhoStartedIt) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a setuid copy";
    }
    ScratchFolder folder("setuid");
    preparedFolder(folder);
    std::string program = folder / "tolvan";
    ASSERT_EQ(chown(program.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(program.c_str(), 04755), 0);
    StartedRun run = runStarted(folder, Start::AsNobody);
    ASSERT_FALSE(exitedWith(run, 126)) << "cannot make the namespace or become nobody here";
    ASSERT_TRUE(run.saved) << "the program saved no log: " << readWholeFile(folder / "errors");
    if (run.log.find("code#1") != std::string::npos) {
        GTEST_SKIP() << "this file system ignores the setuid bit";
    }
    EXPECT_NE(run.log.find(" Packs: sent[4] recieved[4] lost[0]\n"), std::string::npos) << run.log;
    EXPECT_EQ(without(run.privileges, "Groups:"), nobodyWithNothing);
    EXPECT_TRUE(groupIds(run.privileges).empty()); // the caller's, which it had none of
    EXPECT_TRUE(exitedWith(run, 0) || !exitCodeMeaningful)
        << run.status << ": " << readWholeFile(folder / "errors");
}

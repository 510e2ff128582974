// The built program started the way the README allows it ICMP without root: a copy of
// the binary carrying the file capability CAP_NET_RAW, run by an unprivileged user in a
// network namespace where only a raw socket can be opened. Once it is up, its status
// file must show no capability left in any set, and its echoes must still work.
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

// In the child: a namespace without ping sockets, then nobody's identity, then the
// program. Exits 126 when the namespace cannot be made, 127 when exec fails.
[[noreturn]] void startAsNobody(const ScratchFolder& folder) {
    NamespaceSetup setup;
    std::string whyNot;
    if (!enterNamespace(setup, &whyNot)) {
        _exit(126);
    }
    if (setgroups(0, nullptr) != 0 || setresgid(nobodyId, nobodyId, nobodyId) != 0 ||
        setresuid(nobodyId, nobodyId, nobodyId) != 0) {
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

// The capability lines of a running process's status file.
std::vector<std::string> capabilityLines(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::vector<std::string> lines;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Cap", 0) == 0 && line.rfind("CapBnd", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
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

} // namespace

TEST(CapabilityDrop, AProgramGivenCapNetRawHoldsNoCapabilityOnceStarted) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to set a file capability and to become another user";
    }
    ScratchFolder folder("capabilities");
    ASSERT_TRUE(placeProgram(folder.path()));
    writeWholeFile(folder / "script", pingThenSave);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    if (!grantRawSockets(folder / "tolvan")) {
        GTEST_SKIP() << "this file system keeps no file capabilities";
    }
    pid_t child = fork();
    if (child == 0) {
        startAsNobody(folder);
    }
    ASSERT_GT(child, 0);
    bool saved = waitForFile(folder / "PingLog.txt", std::chrono::seconds(30));
    std::vector<std::string> capabilities = capabilityLines(child);
    int status = 0;
    if (!saved) {
        kill(child, SIGKILL);
    }
    waitpid(child, &status, 0);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 126)
        << "cannot make the namespace or become nobody here";
    ASSERT_TRUE(saved) << "the program saved no log";
    std::string log = readWholeFile(folder / "PingLog.txt");
    if (log.find("code#1") != std::string::npos) {
        GTEST_SKIP() << "file capabilities are not honoured here";
    }
    EXPECT_NE(log.find(" Packs: sent[4] recieved[4] lost[0]\n"), std::string::npos) << log;
    const std::vector<std::string> none = {"CapInh:\t0000000000000000", "CapPrm:\t0000000000000000",
                                           "CapEff:\t0000000000000000",
                                           "CapAmb:\t0000000000000000"};
    EXPECT_EQ(capabilities, none);
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || !exitCodeMeaningful))
        << status << ": " << readWholeFile(folder / "errors");
}

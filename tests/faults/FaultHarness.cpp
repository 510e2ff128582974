// The fault tests' helpers: namespace and mount set-up for a child that runs the
// program, and a bounded start of the built program binary; see FaultHarness.h.
#include "tests/faults/FaultHarness.h"

#include "platform/core/CoreServices.h"
#include "platform/window/WindowServices.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Lets a test run the program under hostile conditions and learn how it ended. Code in a child
// process enters namespaces, and if that is not permitted it writes a marked line to stderr, which
// the parent finds again in the captured text and turns into a skip reason. Separately, a built
// binary can be run with a script, a chosen user, a file size limit and a deadline, its stderr
// collected through a temporary file. Scratch folders tie their clean-up to object lifetime.
const std::string skipMarker = "FAULT-TEST-SKIP: ";

} // namespace

void pasteHost(HeadlessDisplay& display, const std::u16string& host) {
    auto* block =
        static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, (host.size() + 1) * sizeof(char16_t)));
    std::copy(host.begin(), host.end(), block);
    block[host.size()] = 0;
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        // Under the clipboard's rules a successful call takes over the block, so it is not freed
        // here.
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    // The click comes first so that the host field has the focus when Ctrl+V, character 0x16,
    // arrives.
    display.click(spot::hostX, spot::hostY);
    display.type(u"\x16");
}

void refuseInChild(HeadlessDisplay& display, const std::string& reason) {
    std::fprintf(stderr, "%s%s\n", skipMarker.c_str(), reason.c_str());
    std::fflush(stderr);
    display.close();
}

std::string skipReason(const ProgramReport& report) {
    std::size_t at = report.childErrors.find(skipMarker);
    if (at == std::string::npos) {
        return {};
    }
    // Takes the text between the marker and the line end: "FAULT-TEST-SKIP: no mounts\n" gives "no
    // mounts". Without a newline, find returns npos and the oversized count makes substr run to
    // the end.
    std::size_t start = at + skipMarker.size();
    return report.childErrors.substr(start, report.childErrors.find('\n', start) - start);
}

bool enterNetworkWithoutLoopback(std::string* whyNot) {
    // A new network namespace starts with its loopback interface down, and nothing here brings it
    // up.
    if (unshare(CLONE_NEWNET) != 0) {
        *whyNot = std::string("cannot enter a network namespace: ") + std::strerror(errno) +
                  " (needs root or CAP_SYS_ADMIN)";
        return false;
    }
    return true;
}

bool enterPrivateMounts(std::string* whyNot) {
    // Unsharing alone is not enough: where / is a shared mount, later mounts would still propagate
    // to the parent namespace, so the whole tree is made private.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0) {
        *whyNot = std::string("cannot enter a private mount namespace: ") + std::strerror(errno) +
                  " (needs root or CAP_SYS_ADMIN)";
        return false;
    }
    return true;
}

ScratchFolder::ScratchFolder(const std::string& purpose) {
    static std::atomic<int> serial{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("tolvan-fault-" + purpose + "-" + std::to_string(getpid()) + "-" +
              std::to_string(serial++)))
                .string();
    // Process id and serial keep names of running tests apart; a leftover from an earlier process
    // with the same id is cleared here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    umount2(path_.c_str(), MNT_DETACH); // in case a test mounted over it
    // A test may have taken the owner's rights away, and without them an ordinary user could not
    // delete the contents. Errors are dropped because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool placeProgram(const std::string& folder) {
    std::error_code error;
    std::filesystem::copy_file(TOLVAN_PROGRAM_PATH, folder + "/tolvan",
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

BinaryRun runBinary(const std::string& programPath, const std::string& script,
                    const BinaryOptions& options) {
    BinaryRun run;
    char scriptPath[] = "/tmp/tolvan-fault-script-XXXXXX";
    char errorPath[] = "/tmp/tolvan-fault-stderr-XXXXXX";
    int scriptFile = mkstemp(scriptPath);
    int errorFile = mkstemp(errorPath);
    if (scriptFile < 0 || errorFile < 0) {
        return run;
    }
    bool written =
        write(scriptFile, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(scriptFile);
    // mkstemp creates the file readable by its owner only, so the other user must own the script
    // to read it.
    if (options.user != 0 && chown(scriptPath, options.user, options.user) != 0) {
        written = false;
    }
    if (!written) {
        return run;
    }
    std::string stateHome = options.stateHome;
    char ownState[] = "/tmp/tolvan-fault-state-XXXXXX";
    if (stateHome.empty()) {
        if (mkdtemp(ownState) == nullptr) {
            return run;
        }
        stateHome = ownState;
        chown(ownState, options.user, options.user);
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        dup2(errorFile, STDERR_FILENO);
        // The order matters: groups and group id go first, because once the user id is given up
        // the process may no longer change them. Setting real, effective and saved ids together
        // leaves no old id to return to.
        if (options.user != 0 && (setgroups(0, nullptr) != 0 ||
                                  setresgid(options.user, options.user, options.user) != 0 ||
                                  setresuid(options.user, options.user, options.user) != 0)) {
            _exit(126);
        }
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        if (options.fileSizeLimit > 0) {
            // Ignored, so a write past the limit fails with EFBIG instead of ending the
            // program; the setting survives exec.
            signal(SIGXFSZ, SIG_IGN);
            // The limit holds for each file the program writes, its stderr file included.
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        setenv("TOLVAN_DISPLAY", "headless", 1);
        setenv("TOLVAN_SCRIPT", scriptPath, 1);
        execl(programPath.c_str(), programPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        run.started = true;
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
        int status = 0;
        pid_t ended = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs, so the loop ends on its exit,
        // on an error or at the deadline, looking every 10 ms.
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (ended == 0) {
            run.timedOut = true;
            kill(child, SIGKILL);
            // This wait blocks until the killed child is reaped, which leaves no zombie and fills
            // in status for the exit code.
            waitpid(child, &status, 0);
        }
        // Follows the shell's convention: exit(3) gives 3, death by SIGKILL (9) gives 137. The
        // child's own 126 means the user could not be changed, 127 that exec failed.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Only the folder made here is removed; one named by the caller stays for the caller to look
    // into.
    if (options.stateHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(ownState, ignored);
    }
    // Read by path, since errorFile shares its offset with the child's stderr and already stands
    // behind the written text.
    run.errors = readWholeFile(errorPath);
    close(errorFile);
    unlink(errorPath);
    unlink(scriptPath);
    return run;
}

void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> otherEntries(const std::string& folder,
                                      const std::vector<std::string>& known) {
    std::vector<std::string> others;
    std::error_code error;
    // A folder that cannot be opened gives an empty loop, so an empty result does not prove that
    // the folder exists.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            others.push_back(name);
        }
    }
    return others;
}

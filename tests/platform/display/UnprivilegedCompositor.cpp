// The runtime folder is the compositor user's and mode 0700, as a session's would be,
// until the socket is there; root reaches inside it all the same. The compositor is stopped with
// SIGTERM and then SIGKILL after a bounded wait, so a hung one never outlives its test.
#include "tests/platform/display/UnprivilegedCompositor.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Runs a compositor in a temporary folder of its own and runs client programs against it. When the
// tests run as root, the folder and the compositor are handed to uid 65534; otherwise both stay
// with the current user. start() must succeed before a client is run, because it sets the socket
// name that the client environment carries. A failure is kept as text, and one from the
// constructor makes start() return false at once. The destructor ends the process first and then
// removes the folder.
constexpr uid_t compositorUser = 65534;

// Steps back over count + 1 line breaks, since a log normally ends with one. For "a\nb\nc\n" and a
// count of 2 the result is "\nb\nc\n", whose leading break sets the log off from the message
// before it. Text with fewer lines comes back whole, and the test of at against 0 keeps at - 1
// from wrapping round.
std::string lastLines(const std::string& text, std::size_t count) {
    std::size_t at = text.size();
    for (std::size_t found = 0; found <= count && at > 0;) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) {
            return text;
        }
        ++found;
    }
    return text.substr(at);
}

} // namespace

// Any failure of stat counts as absent. Links are followed, so a link whose target is gone is
// absent too.
bool pathExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

UnprivilegedCompositor::UnprivilegedCompositor() {
    // mkdtemp replaces the X's in place, so this has to be a writable array; afterwards it holds
    // the folder's real name.
    char pattern[] = "/tmp/tolvan-compositor-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        failure_ = "no runtime folder could be made";
        return;
    }
    folder_ = pattern;
    // Changing the owner needs root. Without it the folder keeps the current user and the 0700
    // mode that mkdtemp gives. The name is stored before this step, so the destructor removes the
    // folder even when the step fails.
    if (geteuid() == 0 &&
        (chown(pattern, compositorUser, compositorUser) != 0 || chmod(pattern, 0700) != 0)) {
        failure_ = "the runtime folder could not be handed to uid 65534";
    }
}

void UnprivilegedCompositor::stop() {
    if (compositor_ != nullptr && !compositor_->ended()) {
        ::kill(compositor_->pid(), SIGTERM);
        compositor_->waitFor(3000); // killed when it does not end in time
    }
}

UnprivilegedCompositor::~UnprivilegedCompositor() {
    stop();
    // The process is let go before its folder is deleted, so that it cannot create files there
    // during the removal.
    compositor_.reset();
    if (!folder_.empty()) {
        // The error code version reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::vector<std::string> UnprivilegedCompositor::clientEnvironment() const {
    return {"XDG_RUNTIME_DIR=" + folder_, "WAYLAND_DISPLAY=" + socket_,
            "DISPLAY=", "WAYLAND_SOCKET="};
}

std::vector<std::string>
UnprivilegedCompositor::clientEnvironmentIn(const std::string& folder) const {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The link lets a client have a runtime folder of its own and still reach the compositor: its
    // folder/wayland-1 points to the real socket. On a second call for the same folder the link
    // already exists, and that error is ignored.
    std::filesystem::create_symlink(folder_ + "/" + socket_, folder + "/" + socket_, ignored);
    std::vector<std::string> environment = clientEnvironment();
    environment.push_back("XDG_RUNTIME_DIR=" + folder); // replaces the compositor's
    return environment;
}

int UnprivilegedCompositor::runClient(const std::vector<std::string>& argv, std::string& output,
                                      int timeoutMs) const {
    return runProgram(argv, clientEnvironment(), timeoutMs, output);
}

bool UnprivilegedCompositor::picture(int x, int y, int width, int height,
                                     const std::string& path) const {
    // The region is written as grim reads it: x 10, y 20, width 300 and height 200 become "10,20
    // 300x200".
    const std::string box = std::to_string(x) + "," + std::to_string(y) + " " +
                            std::to_string(width) + "x" + std::to_string(height);
    std::string ignored;
    return runClient({"grim", "-g", box, path}, ignored) == 0 && pathExists(path);
}

void UnprivilegedCompositor::kill() {
    // The leading :: below is needed because this member function hides the system call of the
    // same name. Unlike stop(), this gives the compositor no chance to clean up.
    if (compositor_ != nullptr && compositor_->pid() > 0) {
        ::kill(compositor_->pid(), SIGKILL);
        compositor_->waitFor(3000);
    }
}

std::string UnprivilegedCompositor::writeFile(const std::string& name,
                                              const std::string& text) const {
    const std::string path = folder_ + "/" + name;
    // The temporary stream closes the file before its owner is changed. If that change fails, the
    // caller gets an empty path.
    std::ofstream(path) << text;
    if (geteuid() == 0 && chown(path.c_str(), compositorUser, compositorUser) != 0) {
        return "";
    }
    return path;
}

bool UnprivilegedCompositor::start(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment,
                                   const std::string& socketName, int timeoutMs) {
    if (!failure_.empty()) {
        return false;
    }
    if (!programOnPath(argv.front())) {
        fail(argv.front() + " is not installed (scripts/install-deps.sh)");
        return false;
    }
    std::vector<std::string> command;
    // The command is built from the outside in: setpriv drops the user and groups, env -i clears
    // the environment and sets the listed variables, and the program with its arguments comes
    // last. The environment entries must therefore have the form NAME=value, or env would take one
    // for the program to run.
    if (geteuid() == 0) {
        command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    command.insert(command.end(),
                   {"env", "-i", "XDG_RUNTIME_DIR=" + folder_, "PATH=/usr/bin:/bin"});
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), argv.begin(), argv.end());
    socket_ = socketName;
    // Standard output and errors share one log, which fail() quotes from.
    compositor_ =
        std::make_unique<ChildProcess>(command, std::vector<std::string>{}, logPath(), logPath());
    if (!compositor_->started()) {
        fail("the compositor could not be started");
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pathExists(folder_ + "/" + socketName)) {
        // An early exit is reported at once and with its own reason, instead of as a timeout.
        if (compositor_->ended()) {
            fail(argv.front() + " ended before it opened its socket");
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            fail(argv.front() + " opened no socket within " + std::to_string(timeoutMs) + " ms");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The program under test, started as root, gives up every capability once its ICMP
    // socket is open, and is then an outsider to the compositor user's files: the
    // folder is opened for passing through and the socket for connecting, as an X
    // server's socket is.
    const std::string socket = folder_ + "/" + socketName;
    // Mode 0711 lets other users reach a name they know without listing the folder, and connecting
    // to a Unix socket takes write permission on it, hence 0666. The socket must already exist, so
    // this follows the wait.
    if (geteuid() == 0 && (chmod(folder_.c_str(), 0711) != 0 || chmod(socket.c_str(), 0666) != 0)) {
        fail("the compositor's socket could not be opened to the program");
        return false;
    }
    return true;
}

// Replaces any earlier reason. The end of the log is copied in at this moment, so the message does
// not depend on the file afterwards.
void UnprivilegedCompositor::fail(const std::string& reason) {
    failure_ = reason + "; its log ends:" + lastLines(readFile(logPath()), 12);
}

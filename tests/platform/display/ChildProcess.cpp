// posix_spawn with file actions for the output; the environment is copied from the
// test's own and then adjusted. Waiting polls waitpid with a short sleep, which is
// plenty for tests that wait in the order of seconds.
#include "tests/platform/display/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

// Starts a program with its own environment and redirected streams, then collects its exit status
// exactly once. pid_ is -1 when the start failed, and status_ stays negative until the child has
// been reaped. The waiting methods and the destructor look at both before they call waitpid or
// kill, because the system may give a reaped child's number to another process. runProgram wraps
// this around a temporary file that receives the output.
extern char** environ;

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        merged.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        // The name keeps its '=', so "HOME=" does not match an entry such as "HOMEPAGE=x". Old
        // entries go first, which makes the last change to a name win.
        const std::string name = change.substr(0, change.find('=') + 1);
        std::erase_if(merged, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        // A change no longer than its name is "NAME=" alone, and the entry stays removed.
        if (change.size() > name.size()) {
            merged.push_back(change);
        }
    }
    return merged;
}

// The result points into the strings themselves, so they must stay alive and unchanged until the
// spawn has returned. The null at the end marks where the array stops.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

void redirect(posix_spawn_file_actions_t& actions, int fd, const std::string& path) {
    const char* target = path.empty() ? "/dev/null" : path.c_str();
    posix_spawn_file_actions_addopen(&actions, fd, target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::string& stdoutPath, const std::string& stderrPath) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = mergedEnvironment(environment);
    std::vector<char*> argumentPointers = pointers(arguments);
    std::vector<char*> variablePointers = pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    redirect(actions, 1, stdoutPath);
    redirect(actions, 2, stderrPath);
    // posix_spawnp returns an error number on failure and may leave the pid undefined, hence the
    // reset to -1. argv must hold at least the program's name.
    if (posix_spawnp(&pid_, arguments.front().c_str(), &actions, nullptr, argumentPointers.data(),
                     variablePointers.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && status_ < 0) {
        // SIGKILL cannot be caught, so the waitpid after it may block; it reaps the child and
        // leaves no zombie.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int ChildProcess::waitFor(int timeoutMs) {
    if (pid_ <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (status_ < 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A child killed by signal 9 gives 128 + 9 = 137. The value is kept, so a later call
            // returns it without waiting.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // The deadline is checked after waitpid, so even a timeout of 0 looks at the child once.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            status_ = 255; // reaped; the result below still reports the timeout
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

bool ChildProcess::ended() {
    int status = 0;
    if (pid_ > 0 && status_ < 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // A child that never started counts as ended, so a loop waiting on this does not hang.
    return pid_ <= 0 || status_ >= 0;
}

int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               int timeoutMs, std::string& output) {
    char pattern[] = "/tmp/tolvan-output-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) {
        return -1;
    }
    close(fd);
    int result = -1;
    {
        // The inner scope ends the child before its output is read and the file removed. Its error
        // output is discarded.
        ChildProcess child(argv, environment, pattern, "");
        result = child.waitFor(timeoutMs);
    }
    output = readFile(pattern);
    unlink(pattern);
    return result;
}

bool programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// The process entry as a whole program: which environments start the program and which
// stop it before WinMain with a message, and what WinMain is handed when it starts.
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/XvfbServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// What one run of the probe leaves behind. The tests tell the outcomes apart by the exit code,
// since the probe's WinMain returns 7 while a refused start ends with 1.
struct ProbeRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Runs the probe once to its end. Each environment entry is a whole NAME=value string, and an
// empty value counts as not set: with "DISPLAY=" the entry reports that DISPLAY is not set.
ProbeRun runProbe(const std::vector<std::string>& environment,
                  const std::vector<std::string>& arguments = {}) {
    // The process id keeps test programs running side by side apart. Runs within one process reuse
    // the same names, so they must follow one another.
    const std::string base = "/tmp/tolvan-entry-" + std::to_string(getpid());
    std::vector<std::string> argv = {ENTRY_PROBE_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProbeRun run;
    {
        // The inner block ends the ChildProcess's life before its output files are read and
        // unlinked.
        ChildProcess probe(argv, environment, base + ".out", base + ".err");
        run.exitCode = probe.waitFor(10000);
    }
    run.output = readFile(base + ".out");
    run.errors = readFile(base + ".err");
    unlink((base + ".out").c_str());
    unlink((base + ".err").c_str());
    return run;
}

// A start that must fail. The message is a plain pointer, so the text behind it has to outlive the
// table.
struct Refusal {
    const char* name;
    std::vector<std::string> environment;
    const char* message;
};

TEST(Entry, WithoutAUsableDisplayItStopsBeforeWinMain) {
    // A named string because two rows keep its c_str(); a temporary would leave them dangling.
    const std::string missing = "cannot open the X display (DISPLAY is not set); set DISPLAY, "
                                "or TOLVAN_DISPLAY=headless for tests";
    const Refusal refusals[] = {
        {"nothing set", {"DISPLAY=", "WAYLAND_DISPLAY=", "TOLVAN_DISPLAY="}, missing.c_str()},
        {"x11 asked, nothing set", {"DISPLAY=", "TOLVAN_DISPLAY=x11"}, missing.c_str()},
        {"no such server",
         {"DISPLAY=unix:64999", "WAYLAND_DISPLAY=", "TOLVAN_DISPLAY="},
         "cannot open the X display \"unix:64999\"; set DISPLAY"},
        {"unknown display",
         {"TOLVAN_DISPLAY=quartz"},
         "TOLVAN_DISPLAY=quartz names no display; use wayland, x11 or headless"},
        {"unreadable script",
         {"TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=/nonexistent/tolvan-script.txt"},
         "cannot use the input script \"/nonexistent/tolvan-script.txt\""},
    };
    for (const Refusal& refusal : refusals) {
        const ProbeRun run = runProbe(refusal.environment);
        EXPECT_EQ(run.exitCode, 1) << refusal.name;
        // A search rather than a comparison, so a row may give only the beginning of a message.
        // The "tolvan: " in front pins that beginning to the program's prefix.
        EXPECT_NE(run.errors.find(std::string("tolvan: ") + refusal.message), std::string::npos)
            << refusal.name << ": " << run.errors;
        // The probe prints this word from inside WinMain, so its absence shows that WinMain was
        // not reached.
        EXPECT_EQ(run.output.find("WinMain"), std::string::npos) << refusal.name;
    }
}

TEST(Entry, HeadlessRunsWinMainWithTheCommandLine) {
    const ProbeRun run =
        runProbe({"DISPLAY=", "TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT="}, {"one", "two words"});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    // Instance and previous are printed as null tests, not as values. The line holds the arguments
    // without the program's name, and only the one with a space gets quotes.
    EXPECT_EQ(run.output,
              "WinMain instance=1 previous=0 show=1 backend=headless line=[one \"two words\"]\n");
}

// A script must be a regular file of bounded size with bounded lines; anything else is
// refused before WinMain with the reason, rather than read for ever, taken as empty or
// allowed to exhaust memory.
struct BadScript {
    const char* name;
    // Used twice: as the value of TOLVAN_SCRIPT and as text the error message must contain.
    std::string path;
    const char* reason;
};

// The temporary stream is closed at the end of its statement, so the file is complete before the
// path is returned. Returning the path lets a table row create its own file.
std::string writeScript(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Makes a file of the given size without writing its contents: ftruncate extends it with a hole
// that reads as zeros, so a file over 64 MiB costs hardly any disk space or time.
std::string sparseScript(const std::string& path, off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        if (ftruncate(fd, size) != 0) {
            std::perror("ftruncate");
        }
        close(fd);
    }
    return path;
}

TEST(Entry, AScriptThatIsNotABoundedRegularFileIsRefused) {
    const std::string base = "/tmp/tolvan-entry-script-" + std::to_string(getpid());
    std::filesystem::create_directory(base + ".dir");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here;
    // a probe that simply opened it would hang.
    mkfifo((base + ".fifo").c_str(), 0600);
    // The line has 5 + 1048576 = 1048581 bytes, five over the bound. It is the first line, hence
    // the ":1:" in the expected reason.
    const std::string longLine = "type " + std::string(1024 * 1024, 'x') + "\nclose\n";
    // Building the table also creates the long and the big file. The big one has 67108865 bytes, a
    // single byte over the bound.
    const BadScript scripts[] = {
        {"a directory", base + ".dir", "is not a regular file"},
        {"a device", "/dev/zero", "is not a regular file"},
        {"a FIFO", base + ".fifo", "is not a regular file"},
        {"a line over 1 MiB", writeScript(base + ".long", longLine),
         ":1: the line is longer than 1048576 bytes"},
        {"a file over 64 MiB", sparseScript(base + ".big", 64 * 1024 * 1024 + 1),
         "is larger than 67108864 bytes"},
    };
    for (const BadScript& script : scripts) {
        const ProbeRun run =
            runProbe({"DISPLAY=", "TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=" + script.path});
        EXPECT_EQ(run.exitCode, 1) << script.name;
        EXPECT_NE(run.errors.find(script.path), std::string::npos) << script.name;
        EXPECT_NE(run.errors.find(script.reason), std::string::npos)
            << script.name << ": " << run.errors;
        EXPECT_NE(run.errors.find("tolvan: cannot use the input script"), std::string::npos)
            << script.name << ": " << run.errors;
        EXPECT_EQ(run.output.find("WinMain"), std::string::npos) << script.name;
    }
    // The checks above are EXPECT, not ASSERT, so a failed row still gets here and the files are
    // removed. The directory needs rmdir, as unlink does not take directories.
    for (const char* suffix : {".long", ".big", ".fifo"}) {
        unlink((base + suffix).c_str());
    }
    rmdir((base + ".dir").c_str());
}

TEST(Entry, AScriptAtTheLineBoundIsRead) {
    const std::string path = "/tmp/tolvan-entry-script-" + std::to_string(getpid()) + ".edge";
    // "type " is 5 bytes, so 5 + 1048571 gives exactly 1048576: the longest line allowed, with the
    // line end not counted.
    const std::string line = "type " + std::string(1024 * 1024 - 5, 'x') + "\n";
    writeScript(path, line + "# the last line has no line end\nclose");
    const ProbeRun run = runProbe({"DISPLAY=", "TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=" + path});
    unlink(path.c_str());
    // WinMain returns without running a message loop, so 7 shows that the script was accepted, not
    // that its steps were played.
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_NE(run.output.find("backend=headless"), std::string::npos) << run.errors;
}

TEST(Entry, X11IsTheDefaultWhenADisplayOpens) {
    if (!XvfbServer::installed()) {
        GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
    }
    XvfbServer server;
    ASSERT_TRUE(server.running());
    const ProbeRun run = runProbe({"DISPLAY=" + server.display(), "WAYLAND_DISPLAY=", "TOLVAN_DISPLAY="});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    // "other" means any backend but the headless one.
    EXPECT_EQ(run.output, "WinMain instance=1 previous=0 show=1 backend=other line=[]\n");
}

// A runtime folder of its own with a compositor socket that takes connections (the kernel
// completes them) and never says a word.
class SilentCompositor {
  public:
    SilentCompositor() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tolvan-entry-wayland-XXXXXX";
        folder_ = mkdtemp(pattern) != nullptr ? pattern : "";
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and at most size - 1 bytes are copied, so the path stays
        // terminated.
        std::strncpy(address.sun_path, (folder_ + "/silent").c_str(), sizeof address.sun_path - 1);
        // The order matters: bind creates the socket file in the folder, and only after listen can
        // a client connect. Any failure leaves this false.
        listening_ = !folder_.empty() && fd_ >= 0 &&
                     bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 8) == 0;
    }
    ~SilentCompositor() {
        if (fd_ >= 0) {
            close(fd_);
        }
        // Closing a bound socket leaves its file behind, so the folder is removed with its
        // contents.
        std::filesystem::remove_all(folder_);
    }
    bool listening() const { return listening_; }
    // A whole environment entry, not just the path. Wayland clients look up a relative
    // WAYLAND_DISPLAY in this folder, so "silent" finds the socket and "nothing-here" finds
    // nothing.
    std::string runtimeDir() const { return "XDG_RUNTIME_DIR=" + folder_; }

  private:
    std::string folder_;
    int fd_ = -1;
    bool listening_ = false;
};

// Asked for, a compositor that is missing or mute stops the start with a message; left
// to the choice, it hands the start to X (here missing as well, so X's message shows).
// A mute one costs a bounded wait, not a hang.
TEST(Entry, MissingOrMuteWaylandIsNotWaitedFor) {
    SilentCompositor silent;
    // Without this check a failed setup would make the mute rows test a missing compositor
    // instead.
    ASSERT_TRUE(silent.listening());
    const char* xMissing = "cannot open the X display (DISPLAY is not set)";
    const Refusal refusals[] = {
        {"wayland asked, no compositor",
         {"TOLVAN_DISPLAY=wayland", "WAYLAND_DISPLAY=nothing-here", silent.runtimeDir()},
         "cannot connect to the Wayland compositor \"nothing-here\"; set WAYLAND_DISPLAY"},
        {"wayland asked, compositor mute",
         {"TOLVAN_DISPLAY=wayland", "WAYLAND_DISPLAY=silent", silent.runtimeDir()},
         "cannot connect to the Wayland compositor \"silent\": it does not answer"},
        {"chosen, no compositor",
         {"TOLVAN_DISPLAY=", "DISPLAY=", "WAYLAND_DISPLAY=nothing-here", silent.runtimeDir()},
         xMissing},
        {"chosen, compositor mute",
         {"TOLVAN_DISPLAY=", "DISPLAY=", "WAYLAND_DISPLAY=silent", silent.runtimeDir()},
         xMissing},
    };
    for (const Refusal& refusal : refusals) {
        // The steady clock does not jump when the system time is changed.
        const auto started = std::chrono::steady_clock::now();
        const ProbeRun run = runProbe(refusal.environment);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(run.exitCode, 1) << refusal.name;
        EXPECT_NE(run.errors.find(std::string("tolvan: ") + refusal.message), std::string::npos)
            << refusal.name << ": " << run.errors;
        EXPECT_EQ(run.output.find("WinMain"), std::string::npos) << refusal.name;
        // Covers the whole run, process start included, so the wait for a mute compositor has to
        // be well below five seconds.
        EXPECT_LT(took, std::chrono::seconds(5)) << refusal.name;
    }
}

} // namespace

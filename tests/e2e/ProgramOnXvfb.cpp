// The fixture shared by the tests of the program under Xvfb; see ProgramOnXvfb.h.
#include "tests/e2e/ProgramOnXvfb.h"
#include "tests/app/ControlSpots.h"

#include "tests/e2e/WindowShot.h"

#include <unistd.h>

// Puts the program on a private X server and drives it through xdotool, with a probe as a second
// client that watches the window. SetUp goes in order of need: the server first, as its display
// name goes into the program's environment, then the program, then the probe that waits for the
// window. The id it finds in window_ is what clicks and screenshots are aimed at, so neither works
// before SetUp has finished. A missing Xvfb skips the test, while a missing xdotool fails it.
void ProgramOnXvfb::SetUp() {
    if (!XvfbServer::installed()) {
        GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
    }
    ASSERT_TRUE(programOnPath("xdotool")) << "xdotool is needed to drive the X server";
    // A folder of its own, so the log the program writes beside itself is this test's.
    folder_ =
        std::filesystem::temp_directory_path() / ("tolvan-x11-run-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    copyProgramInto(folder_);
    server_ = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
    std::vector<std::string> environment{"DISPLAY=" + server_->display(), "TOLVAN_DISPLAY="};
    for (const std::string& extra : extraEnvironment()) {
        environment.push_back(extra);
    }
    program_ = std::make_unique<ChildProcess>(command((folder_ / "tolvan").string()), environment,
                                              (folder_ / "out.txt").string(),
                                              (folder_ / "err.txt").string());
    ASSERT_TRUE(program_->started());
    probe_ = std::make_unique<X11Probe>(server_->display());
    ASSERT_TRUE(probe_->connected());
    ASSERT_TRUE(
        eventually([&] { return (window_ = probe_->findWindow(programTitle)) != 0; }, 10000))
        << readFile((folder_ / "err.txt").string());
    ASSERT_TRUE(eventually([&] { return probe_->viewable(window_); }, 5000));
}

// The probe and the program are let go while their X server still runs.
void ProgramOnXvfb::TearDown() {
    probe_.reset();
    program_.reset();
    server_.reset();
    if (!folder_.empty()) {
        std::filesystem::remove_all(folder_);
    }
}

// With --window the coordinates count from the window's own corner, so it does not matter where on
// the screen the window lies.
void ProgramOnXvfb::clickAt(int x, int y, int button) {
    xdotool(
        {"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
    xdotool({"click", std::to_string(button)});
}

void ProgramOnXvfb::startRun(const std::string& host, const std::string& count) {
    // Without a count the box keeps the text it has.
    if (!count.empty()) {
        clickAt(spot::countX, spot::countY);
        // End puts the caret behind the old text, and the two BackSpaces clear at most two
        // characters; a longer text would keep its start in front of the new count.
        xdotool({"key", "End", "BackSpace", "BackSpace"});
        xdotool({"type", "--delay", "5", count});
    }
    clickAt(spot::hostX, spot::hostY); // a tap empties the host box
    xdotool({"type", "--delay", "5", host});
    clickAt(spot::pingX, spot::pingY);
}

Ending ProgramOnXvfb::endAfter(const std::function<void()>& close) {
    // The leading :: picks the free function, as the member of the same name would hide it.
    return ::endAfter(*program_, close);
}

std::string ProgramOnXvfb::errors() {
    return readFile((folder_ / "err.txt").string());
}

std::string ProgramOnXvfb::shot(const std::string& name) {
    const std::string path = (folder_ / name).string();
    // Gives back the picture file's bytes, not its path, and an empty string when no shot could be
    // taken.
    return saveWindowShot(server_->display(), window_, path) ? readFile(path) : "";
}

void ProgramOnXvfb::xdotool(std::vector<std::string> arguments) {
    // The list is taken by value so that the program's name can go in front; the caller's first
    // word, named on failure, is then arguments[1].
    arguments.insert(arguments.begin(), "xdotool");
    std::string ignored;
    ASSERT_EQ(runProgram(arguments, {"DISPLAY=" + server_->display()}, 10000, ignored), 0)
        << arguments[1];
}

// Skipping first leaves folder_ empty and the servers unstarted, which TearDown allows for.
void BlockedOnXvfb::SetUp() {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a network namespace of its own needs root";
    }
    ProgramOnXvfb::SetUp();
}

std::vector<std::string> BlockedOnXvfb::command(const std::string& program) {
    return inOwnNamespace(program, silentLoopback);
}

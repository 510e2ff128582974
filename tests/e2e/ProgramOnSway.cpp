// The fixture shared by the tests of the program under sway; see ProgramOnSway.h.
#include "tests/e2e/ProgramOnSway.h"

#include "tests/app/ControlSpots.h"

#include <unistd.h>

// Runs the program under a sway server of its own, in a temporary folder that holds its copy, its
// output and error files and its runtime directory. SetUp must succeed first: it stores the
// window's content box in window_, and clicks, taps and pictures add that origin to positions
// given relative to the window. Input goes through the server as pointer clicks or wtype keys, and
// results come back as files in the folder.
void ProgramOnSway::SetUp() {
    for (const char* needed : {"sway", "swaymsg", "wtype", "grim"}) {
        ASSERT_TRUE(programOnPath(needed)) << needed << " is needed (scripts/install-deps.sh)";
    }
    folder_ =
        std::filesystem::temp_directory_path() / ("tolvan-sway-run-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    copyProgramInto(folder_);
    server_ = std::make_unique<SwayServer>(outputScale());
    ASSERT_TRUE(server_->running()) << server_->failure();
    std::vector<std::string> environment =
        server_->clientEnvironmentIn((folder_ / "runtime").string());
    environment.push_back("TOLVAN_DISPLAY=wayland");
    for (const std::string& extra : extraEnvironment()) {
        environment.push_back(extra);
    }
    program_ = std::make_unique<ChildProcess>(command(programPath()), environment,
                                              (folder_ / "out.txt").string(),
                                              (folder_ / "err.txt").string());
    ASSERT_TRUE(program_->started());
    // The wait also stops when the program ends, so an early exit is reported at once with its
    // code instead of after 10 s.
    ASSERT_TRUE(eventually(
        [&] { return program_->ended() || server_->contentBox("tolvan", window_); }, 10000))
        << "no window with app id tolvan appeared\n"
        << errors();
    ASSERT_FALSE(program_->ended())
        << "the program ended with code " << program_->waitFor(0) << " before its window appeared\n"
        << errors();
    // Every later click is computed from window_, so a box read while the window still moves would
    // send clicks astray.
    ASSERT_TRUE(server_->settledContentBox("tolvan", window_, 3000)) << "the window kept moving";
}

void ProgramOnSway::TearDown() {
    program_.reset();
    server_.reset();
    // Still empty when SetUp stopped before choosing a folder, as on a missing tool or a skip.
    if (!folder_.empty()) {
        std::filesystem::remove_all(folder_);
    }
}

void ProgramOnSway::clickAt(int x, int y, int button) {
    ASSERT_TRUE(server_->clickAt(window_.x + x, window_.y + y, button));
}

void ProgramOnSway::type(const std::string& text) {
    ASSERT_TRUE(server_->wtype({"-d", "5", text}));
}

void ProgramOnSway::keys(const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"-d", "20"};
    for (const std::string& name : names) {
        arguments.insert(arguments.end(), {"-k", name});
    }
    ASSERT_TRUE(server_->wtype(arguments));
}

void ProgramOnSway::startRun(const std::string& host, const std::string& count) {
    if (!count.empty()) {
        clickAt(spot::countX, spot::countY);
        // Two BackSpaces from the end clear a count of at most two digits; a third digit would
        // stay in front of the typed one.
        keys({"End", "BackSpace", "BackSpace"});
        type(count);
    }
    clickAt(spot::hostX, spot::hostY); // a tap empties the host box
    type(host);
    clickAt(spot::pingX, spot::pingY);
}

void ProgramOnSway::closeRequest() {
    ASSERT_TRUE(server_->command("[app_id=tolvan] kill"));
}

std::vector<std::string> ProgramOnSway::tapUntilSaved(std::size_t replies, int timeoutMs) {
    // Taps far enough apart never make a double click, which would select a word.
    std::vector<std::string> saved;
    // Each round taps once, then polls the file for up to 700 ms, so a timeout of 5000 allows
    // roughly seven taps.
    eventually(
        [&] {
            server_->clickAt(window_.x + spot::logX, window_.y + spot::logY);
            return eventually(
                [&] { return completeRun(saved = lines(readFile(savedLogPath())), replies); }, 700);
        },
        timeoutMs);
    // After a timeout this is the last content read, perhaps incomplete, so callers must check it.
    return saved;
}

std::string ProgramOnSway::errors() const {
    return readFile((folder_ / "err.txt").string());
}

std::string ProgramOnSway::picture(const std::string& name) {
    // sway draws the pointer into its output; out of the window, it is out of the picture.
    server_->moveTo(0, 0);
    const std::string path = (folder_ / name).string();
    return server_->picture(window_.x, window_.y, window_.width, window_.height, path) ? path : "";
}

// Sets the modifier state and presses its key too, releasing in reverse: "shift", "Tab" gives -M
// shift -P Shift_L -k Tab -p Shift_L -m shift. Any modifier but "ctrl" gets Shift_L.
std::vector<std::string> keyboardChord(const std::string& modifier, const std::string& key) {
    const std::string own = modifier == "ctrl" ? "Control_L" : "Shift_L";
    return {"-M", modifier, "-P", own, "-k", key, "-p", own, "-m", modifier};
}

void BlockedOnSway::SetUp() {
    if (geteuid() != 0) {
        // Skipping returns before the base SetUp, so no server or folder is created.
        GTEST_SKIP() << "a network namespace of its own needs root";
    }
    ProgramOnSway::SetUp();
}

std::vector<std::string> BlockedOnSway::command(const std::string& program) {
    return inOwnNamespace(program, silentLoopback);
}

// The built program as a screen reader meets it, under Xvfb and under sway (the same probe
// and the same checks, since accessibility goes over D-Bus whatever the display): in a D-Bus
// session of its own with the accessibility bus started and assistive technology switched on, a
// pyatspi probe (AccessProbe.py) reads the accessible tree, types the host through AT-SPI, presses
// "Ping" through its action, reads the log after the run of 4, clicks into the count box and
// presses Tab round the tab order from there, reading and setting the arrows on the way; this test
// checks what it reports. Without an accessibility bus the program loads nothing of the bridge.
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/SwayServer.h"
#include "tests/platform/display/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

// One reported fact a line: "KIND text".
std::multimap<std::string, std::string> facts(const std::string& output) {
    std::multimap<std::string, std::string> found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) {
            found.emplace(line.substr(0, space), line.substr(space + 1));
        }
    }
    return found;
}

std::vector<std::string> all(const std::multimap<std::string, std::string>& found,
                             const std::string& kind) {
    std::vector<std::string> values;
    auto [from, to] = found.equal_range(kind);
    for (auto i = from; i != to; ++i) {
        values.push_back(i->second);
    }
    return values;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(separator, at)) != std::string::npos;
         at = next + separator.size()) {
        parts.push_back(text.substr(at, next - at));
    }
    parts.push_back(text.substr(at));
    return parts;
}

enum class Screen { Xvfb, Sway };

class AccessOn : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        const bool onSway = GetParam() == Screen::Sway;
        if (!onSway && !XvfbServer::installed()) {
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        }
        for (const char* needed : {"dbus-run-session", onSway ? "wtype" : "xdotool"}) {
            ASSERT_TRUE(programOnPath(needed)) << needed << " is needed (scripts/install-deps.sh)";
        }
        ASSERT_TRUE(std::filesystem::exists("/usr/libexec/at-spi-bus-launcher"))
            << "at-spi2-core is needed (scripts/install-deps.sh)";
        folder_ = std::filesystem::temp_directory_path() /
                  ("tolvan-access-run-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        // The module is found beside the program, as it is installed.
        for (const char* file :
             {TOLVAN_PROGRAM_PATH, TOLVAN_ACCESS_MODULE_PATH, TOLVAN_WAYLAND_MODULE_PATH}) {
            std::filesystem::copy_file(file, folder_ / std::filesystem::path(file).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        if (onSway) {
            sway_ = std::make_unique<SwayServer>();
            ASSERT_TRUE(sway_->running()) << sway_->failure();
            environment_ = sway_->clientEnvironmentIn((folder_ / "runtime").string());
            environment_.push_back("TOLVAN_DISPLAY=wayland");
        } else {
            server_ = std::make_unique<XvfbServer>();
            ASSERT_TRUE(server_->running()) << "Xvfb did not start";
            environment_ = {"DISPLAY=" + server_->display(), "TOLVAN_DISPLAY="};
        }
        environment_.insert(environment_.end(),
                            {"AT_SPI_BUS_ADDRESS=", "DBUS_SESSION_BUS_ADDRESS="});
    }

    void TearDown() override {
        server_.reset();
        sway_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    // The probe's report; the count box is tapped at (14, 106) of the window. The mode is
    // empty, --no-bus or --silent-network.
    std::string probe(const std::string& mode = "") {
        std::vector<std::string> command{"dbus-run-session",
                                         "--",
                                         "/usr/bin/python3",
                                         TOLVAN_ACCESS_PROBE,
                                         (folder_ / "tolvan").string(),
                                         "14",
                                         "106"};
        if (!mode.empty()) {
            command.push_back(mode);
        }
        if (sway_ != nullptr) {
            command.push_back("--sway");
        }
        std::string output;
        const int code = runProgram(command, environment_, 60000, output);
        EXPECT_EQ(code, 0) << output;
        return output;
    }

    std::filesystem::path folder_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<SwayServer> sway_;
    std::vector<std::string> environment_;
};

TEST_P(AccessOn, ReaderPressesPingHearsLogAndFocus) {
    const std::string output = probe();
    const auto found = facts(output);
    ASSERT_EQ(found.count("ERROR"), 0u) << output;

    // The tree: roles, names and the states that matter, in the window's child order.
    const std::vector<std::string> tree = all(found, "TREE");
    struct Expected {
        const char* roleAndName;
        std::vector<const char*> states;
    };
    const std::vector<Expected> expected{
        {"application | Tolvan", {}},
        {"  frame |  Tolvan v1.9 [vYTE]", {"enabled", "showing", "active"}},
        {"    text | Log", {"enabled", "focusable", "multi line", "selectable text"}},
        {"    entry | Count", {"enabled", "focusable", "editable", "single line"}},
        {"    spin button | Count", {"enabled", "focusable", "showing"}},
        {"    entry | Host", {"enabled", "focusable", "editable", "single line"}},
        {"    push button | Ping", {"enabled", "focusable", "showing"}},
        {"    progress bar | ", {"enabled", "showing"}},
    };
    ASSERT_EQ(tree.size(), expected.size()) << output;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const std::vector<std::string> parts = split(tree[i], " | ");
        ASSERT_EQ(parts.size(), 3u) << tree[i];
        EXPECT_EQ(parts[0] + " | " + parts[1], expected[i].roleAndName);
        const std::vector<std::string> states = split(parts[2], ",");
        for (const char* state : expected[i].states) {
            EXPECT_NE(std::find(states.begin(), states.end(), state), states.end())
                << tree[i] << " lacks " << state;
        }
        if (i > 1) {
            EXPECT_EQ(std::find(states.begin(), states.end(), "focused"), states.end())
                << "at start-up no control has the focus: " << tree[i];
        }
    }

    // Where "Ping" is in the window, as a pointer-driven reader finds it.
    EXPECT_EQ(all(found, "EXTENTS"), std::vector<std::string>{"178 96 35 20"});
    EXPECT_EQ(all(found, "ACTION"), std::vector<std::string>{"1 press"});
    const std::vector<std::string> log = all(found, "LOG");
    ASSERT_EQ(log.size(), 1u) << output;
    if (log[0].find("code#") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here: " << log[0];
    }
    // The log's text after the run of 4, newest first, as the window shows it.
    std::vector<std::string> lines = split(log[0], "\\r\\n");
    ASSERT_EQ(lines.size(), 7u) << log[0];
    EXPECT_EQ(lines[6], "");
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])")))
        << lines[0];
    EXPECT_EQ(lines[1], " Packs: sent[4] recieved[4] lost[0]");
    for (int i = 2; i < 6; ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(R"( 127\.0\.0\.1: size=32 time=\d+)")))
            << lines[i];
    }
    EXPECT_EQ(all(found, "FIRSTLINE"), std::vector<std::string>{lines[0] + "\\r\\n"});
    EXPECT_EQ(all(found, "VALUE"), std::vector<std::string>{"0 4 4"});

    // Each new line of the log was heard once, whole; the progress bar's moves; the host
    // box's typed characters; and the focus going to the count box at the click.
    std::vector<std::string> heardLines;
    int valueChanges = 0, hostInserts = 0;
    bool countFocused = false, countFocusState = false, arrowsHeardAtSeven = false;
    for (const std::string& event : all(found, "EVENT")) {
        const std::vector<std::string> e = split(event, " | ");
        ASSERT_EQ(e.size(), 5u) << event;
        if (e[0] == "object:text-changed:insert" && e[2] == "Log") {
            heardLines.push_back(e[4]);
        } else if (e[0] == "object:text-changed:insert" && e[2] == "Host") {
            ++hostInserts;
        } else if (e[0] == "object:property-change:accessible-value" && e[1] == "spin button") {
            arrowsHeardAtSeven = arrowsHeardAtSeven || std::stod(e[4]) == 7;
        } else if (e[0] == "object:property-change:accessible-value") {
            ++valueChanges;
        } else if (e[0] == "focus:" && e[1] == "entry" && e[2] == "Count") {
            countFocused = true;
        } else if (e[0] == "object:state-changed:focused" && e[1] == "entry" && e[2] == "Count" &&
                   e[3] == "1") {
            countFocusState = true;
        }
    }
    std::vector<std::string> wanted(lines.begin(), lines.begin() + 6);
    for (std::string& line : wanted) {
        line += "\\r\\n";
    }
    std::sort(wanted.begin(), wanted.end());
    std::sort(heardLines.begin(), heardLines.end());
    EXPECT_EQ(heardLines, wanted);
    EXPECT_EQ(hostInserts, 9) << "one per character of 127.0.0.1";
    EXPECT_GE(valueChanges, 4);
    EXPECT_TRUE(countFocused) << output;
    EXPECT_TRUE(countFocusState) << output;

    // Each Tab from the count box is heard as the focus reaching the next stop, round to
    // the count box again; the arrows on the way are focused and a value between 1 and 99
    // that a set through AT-SPI steps, the count box following as it does a press.
    EXPECT_EQ(all(found, "TAB"),
              (std::vector<std::string>{"spin button | Count", "entry | Host", "push button | Ping",
                                        "text | Log", "entry | Count"}))
        << output;
    const std::vector<std::string> spin = all(found, "SPIN");
    ASSERT_EQ(spin.size(), 1u) << output;
    const std::vector<std::string> spinParts = split(spin[0], " | ");
    ASSERT_EQ(spinParts.size(), 2u) << spin[0];
    const std::vector<std::string> spinStates = split(spinParts[0], ",");
    for (const char* state : {"focusable", "focused", "enabled"}) {
        EXPECT_NE(std::find(spinStates.begin(), spinStates.end(), state), spinStates.end())
            << spin[0] << " lacks " << state;
    }
    EXPECT_EQ(spinParts[1], "1 4 99 1") << "minimum, position, maximum, step";
    EXPECT_EQ(all(found, "SPINSET"), std::vector<std::string>{"7 7"}) << output;
    EXPECT_TRUE(arrowsHeardAtSeven) << output;
    EXPECT_EQ(all(found, "LOADED").back(), "tolvan-access.so");
    // With the bridge running, the program still ends cleanly with its window.
    EXPECT_EQ(all(found, "EXIT"), std::vector<std::string>{"0"}) << output;
    EXPECT_EQ(found.count("STDERR"), 0u) << output;
}

TEST_P(AccessOn, NoBusLoadsNothingOfTheBridge) {
    const auto found = facts(probe("--no-bus"));
    ASSERT_EQ(found.count("ERROR"), 0u);
    for (const std::string& library : all(found, "LOADED")) {
        EXPECT_EQ(library.find("libatk"), std::string::npos) << library;
        EXPECT_EQ(library.find("tolvan-access"), std::string::npos) << library;
    }
}

// A run of 1 to a loopback that answers no echo, in a network namespace of the program's
// own: the request waits its whole 5 s with the interface thread blocked.
TEST_P(AccessOn, ReaderAnsweredDuringAnEchoWait) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a network namespace of its own needs root";
    }
    const std::string output = probe("--silent-network");
    const auto found = facts(output);
    ASSERT_EQ(found.count("ERROR"), 0u) << output;
    const std::vector<std::string> during = all(found, "DURING");
    ASSERT_EQ(during.size(), 1u) << output;
    const std::vector<std::string> read = split(during[0], " | ");
    ASSERT_EQ(read.size(), 3u) << during[0];
    // Answered at once from inside the wait, with nothing logged yet.
    EXPECT_LT(std::stoi(read[0]), 1000) << during[0];
    EXPECT_EQ(read[1], " Tolvan v1.9 [vYTE]");
    EXPECT_EQ(read[2], "");
    const std::vector<std::string> after = all(found, "AFTER");
    ASSERT_EQ(after.size(), 1u) << output;
    const std::vector<std::string> ended = split(after[0], " | ");
    ASSERT_EQ(ended.size(), 2u) << after[0];
    EXPECT_GE(std::stoi(ended[0]), 4500) << "the run did wait for its echo";
    EXPECT_EQ(ended[1], " Destination Host Unreachable (code#3)\\r\\n");
    EXPECT_EQ(all(found, "EXIT"), std::vector<std::string>{"0"}) << output;
}

INSTANTIATE_TEST_SUITE_P(Screen, AccessOn, ::testing::Values(Screen::Xvfb, Screen::Sway),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return info.param == Screen::Xvfb ? "Xvfb" : "Sway";
                         });

} // namespace

// The built program under sway driven from the keyboard alone, with wtype's keys and no
// pointer at all: Tab and Shift+Tab to the controls, Enter and Space for "Ping", Up and
// Down in the count box, Esc, and Tab to the log, which saves it. The same rows as under
// Xvfb, since the keys mean the same whatever display brings them.
#include "tests/e2e/ProgramOnSway.h"

#include <sstream>

namespace {

// One step of a row: key names between spaces, or a text to type after '='. "shift+Tab"
// holds Shift around Tab as a keyboard does (its key and its state); "shift~Tab" only
// sets the Shift state around it, as an on-screen keyboard or an input method does.
using Steps = std::vector<std::string>;

struct KeyRow {
    const char* name;
    Steps steps;
    int sent; // the count of the run the steps make; the log is saved at the end
};

class KeyRowsOnSway : public ProgramOnSway, public ::testing::WithParamInterface<KeyRow> {
  protected:
    void run(const Steps& steps) {
        for (const std::string& step : steps) {
            if (!step.empty() && step[0] == '=') {
                type(step.substr(1));
                continue;
            }
            std::vector<std::string> arguments{"-d", "30"};
            std::istringstream names(step);
            for (std::string name; names >> name;) {
                const std::size_t held = name.find_first_of("+~");
                if (held == std::string::npos) {
                    arguments.insert(arguments.end(), {"-k", name});
                    continue;
                }
                const std::string modifier = name.substr(0, held), key = name.substr(held + 1);
                if (name[held] == '~') {
                    arguments.insert(arguments.end(), {"-M", modifier, "-k", key, "-m", modifier});
                } else {
                    const std::vector<std::string> chord = keyboardChord(modifier, key);
                    arguments.insert(arguments.end(), chord.begin(), chord.end());
                }
            }
            ASSERT_TRUE(server_->wtype(arguments)) << step;
        }
    }
};

TEST_P(KeyRowsOnSway, StepsPingAndSave) {
    const KeyRow& row = GetParam();
    run(row.steps);
    std::vector<std::string> saved;
    eventually([&] { return completeRun(saved = lines(readFile(savedLogPath())), row.sent); },
               15000);
    if (icmpUnavailable(saved)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_TRUE(allRepliesLogged(saved, row.sent)) << errors();
    EXPECT_EQ(endAfter([&] { closeRequest(); }).code, 0) << errors();
}

// From the start the focus is on the window itself; Tab goes to the log, the count box,
// its arrows, the host box, "Ping", then round past the progress bar to the log.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRowsOnSway,
    ::testing::Values(
        KeyRow{"TabsAndTypedCount",
               {"Tab Tab", "=3", "Tab Tab", "=127.0.0.1", "Return", "Tab Tab"},
               3},
        KeyRow{"ShiftTabsAndEnter",
               {"shift+Tab shift+Tab", "=127.0.0.1", "Return", "shift+Tab shift+Tab shift+Tab"},
               4},
        KeyRow{"ShiftStateTabsBack",
               {"shift~Tab shift~Tab", "=127.0.0.1", "Return", "shift~Tab shift~Tab shift~Tab"},
               4},
        KeyRow{"UpAndDownInCount",
               {"Tab Tab Up Up Down Up", "Tab Tab", "=127.0.0.1", "Return", "Tab Tab"},
               6},
        KeyRow{
            "EscapeThenSpace", {"Tab Tab Tab Tab", "=127.0.0.1", "Escape", "Tab space", "Tab"}, 4}),
    [](const ::testing::TestParamInfo<KeyRow>& info) { return info.param.name; });

} // namespace

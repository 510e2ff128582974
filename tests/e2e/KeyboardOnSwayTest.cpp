// The built program under sway driven from the keyboard alone, with wtype's keys and no
// pointer at all: Tab and Shift+Tab to the controls, Enter and Space for "Ping", Up and
// Down in the count box, Esc, and Tab to the log, which saves it. The same rows as under
// Xvfb, since the keys mean the same whatever display brings them.
#include "tests/e2e/KeyRows.h"
#include "tests/e2e/ProgramOnSway.h"

#include <sstream>

namespace {

// Besides the rows of every display, "shift~Tab" only sets the Shift state around Tab,
// as an on-screen keyboard or an input method does ("shift+Tab" presses its key too).
std::vector<KeyRow> keyRowsOnSway() {
    std::vector<KeyRow> rows = keyRowsOfEveryDisplay();
    rows.push_back(
        KeyRow{"ShiftStateTabsBack",
               {"shift~Tab shift~Tab", "=127.0.0.1", "Return", "shift~Tab shift~Tab shift~Tab"},
               4});
    return rows;
}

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

INSTANTIATE_TEST_SUITE_P(Keys, KeyRowsOnSway, ::testing::ValuesIn(keyRowsOnSway()), keyRowName);

} // namespace

// The keyboard-only runs both displays' end-to-end tests make: each row a list of steps
// and the count of the run they start (the log is saved at the end). A step is key names
// between spaces ("shift+Tab" holds Shift around Tab), or a text to type after '='. The
// keys mean the same whatever display brings them, so the rows are written once.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Steps = std::vector<std::string>;

struct KeyRow {
    const char* name;
    Steps steps;
    int sent;
};

inline void PrintTo(const KeyRow& row, std::ostream* out) {
    *out << row.name;
}

// From the start the focus is on the window itself; Tab goes to the log, the count box,
// its arrows, the host box, "Ping", then round past the progress bar to the log.
inline std::vector<KeyRow> keyRowsOfEveryDisplay() {
    return {
        KeyRow{"TabsAndTypedCount",
               {"Tab Tab", "=3", "Tab Tab", "=127.0.0.1", "Return", "Tab Tab"},
               3},
        KeyRow{"ShiftTabsAndEnter",
               {"shift+Tab shift+Tab", "=127.0.0.1", "Return", "shift+Tab shift+Tab shift+Tab"},
               4},
        KeyRow{"UpAndDownInCount",
               {"Tab Tab Up Up Down Up", "Tab Tab", "=127.0.0.1", "Return", "Tab Tab"},
               6},
        KeyRow{
            "EscapeThenSpace", {"Tab Tab Tab Tab", "=127.0.0.1", "Escape", "Tab space", "Tab"}, 4},
    };
}

inline std::string keyRowName(const ::testing::TestParamInfo<KeyRow>& info) {
    return info.param.name;
}

// The built program on a real X server driven from the keyboard alone, with xdotool's
// keys and no pointer at all: Tab and Shift+Tab to the controls, Enter and Space for
// "Ping", Up and Down in the count box, Esc, and Tab to the log, which saves it. Also
// the word keys as X delivers them (Ctrl+BackSpace, Ctrl+Z) and a double click's word
// offered as PRIMARY, both read back through the PRIMARY selection.
#include "tests/e2e/KeyRows.h"
#include "tests/e2e/ProgramOnXvfb.h"
#include "tests/e2e/WindowShot.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

class KeyboardOnXvfb : public ProgramOnXvfb {
  protected:
    void SetUp() override {
        ProgramOnXvfb::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        // The X input focus, as a desktop gives it; no pointer event reaches the window.
        xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    void run(const Steps& steps) {
        for (const std::string& step : steps) {
            if (!step.empty() && step[0] == '=') {
                xdotool({"type", "--delay", "20", step.substr(1)});
            } else {
                std::vector<std::string> keys{"key", "--delay", "30"};
                std::istringstream names(step);
                for (std::string name; names >> name;) {
                    keys.push_back(name);
                }
                xdotool(keys);
            }
        }
    }

    std::string primary() {
        std::string text;
        runProgram({"xclip", "-selection", "primary", "-o"}, {"DISPLAY=" + server_->display()},
                   5000, text);
        return text;
    }

    std::vector<std::string> savedLog(std::size_t lineCount) {
        const std::string logPath = (folder_ / "PingLog.txt").string();
        std::vector<std::string> saved;
        eventually(
            [&] {
                saved = lines(readFile(logPath));
                return saved.size() == lineCount ||
                       (saved.size() == 1 && saved[0].find("code#1") != std::string::npos);
            },
            15000);
        return saved;
    }
};

class KeyRowsOnXvfb : public KeyboardOnXvfb, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(KeyRowsOnXvfb, StepsPingAndSave) {
    const KeyRow& row = GetParam();
    run(row.steps);
    const std::vector<std::string> saved = savedLog(static_cast<std::size_t>(row.sent) + 2);
    if (saved.size() == 1 && saved[0].find("code#1") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(row.sent) + 2) << errors();
    EXPECT_TRUE(
        std::regex_match(saved[0], std::regex(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])")))
        << saved[0];
    const std::string n = std::to_string(row.sent);
    EXPECT_EQ(saved[1], " Packs: sent[" + n + "] recieved[" + n + "] lost[0]");
    for (std::size_t i = 2; i < saved.size(); ++i) {
        EXPECT_TRUE(std::regex_match(saved[i], std::regex(R"( 127\.0\.0\.1: size=32 time=\d+)")))
            << saved[i];
    }
    probe_->sendCloseRequest(window_);
    EXPECT_EQ(program_->waitFor(10000), 0) << errors();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyRowsOnXvfb, ::testing::ValuesIn(keyRowsOfEveryDisplay()),
                         keyRowName);

TEST_F(KeyboardOnXvfb, CtrlKeysUndoAndDoubleClickOnAWord) {
    ASSERT_TRUE(programOnPath("xclip")) << "xclip is needed to read PRIMARY";
    run({"Tab Tab Tab Tab", "=abc def", "ctrl+BackSpace", "ctrl+a"});
    EXPECT_TRUE(eventually([&] { return primary() == "abc "; }, 3000)) << primary();
    run({"End", "ctrl+z", "ctrl+a"});
    EXPECT_TRUE(eventually([&] { return primary() == "abc def"; }, 3000)) << primary();
    // The first word of the host box, as a person double-clicks it.
    xdotool({"mousemove", "--window", std::to_string(window_), "46", "106"});
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(eventually([&] { return primary() == "abc"; }, 3000)) << primary();
    probe_->sendCloseRequest(window_);
    EXPECT_EQ(program_->waitFor(10000), 0) << errors();
}

// Gives the symbols keys of their own that nothing else uses, for good: xdotool would
// otherwise map a key for each symbol just while it types it, and the program may look
// the key up after the mapping went back. False when the server has too few free keys.
bool mapFreeKeys(const std::string& displayName, const std::vector<KeySym>& symbols) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return false;
    }
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    std::size_t mapped = 0;
    for (int code = last; code >= first && mapped < symbols.size(); --code) {
        const KeySym* row = map + static_cast<std::ptrdiff_t>(code - first) * perKey;
        if (std::all_of(row, row + perKey, [](KeySym s) { return s == NoSymbol; })) {
            KeySym symbol = symbols[mapped++];
            XChangeKeyboardMapping(display, code, 1, &symbol, 1);
        }
    }
    XFree(map);
    XSync(display, False);
    XCloseDisplay(display);
    return mapped == symbols.size();
}

// In a UTF-8 locale: a letter outside Latin-1 and one inside it, and a dead key's
// sequence, which the input method composes (opened only by that key when the locale's
// compose table is known).
class KeyboardInUtf8OnXvfb : public KeyboardOnXvfb {
  protected:
    std::vector<std::string> extraEnvironment() override { return {"LC_ALL=C.UTF-8"}; }
};

TEST_F(KeyboardInUtf8OnXvfb, LettersAndDeadKeysReachHostBox) {
    ASSERT_TRUE(programOnPath("xclip")) << "xclip is needed to read PRIMARY";
    ASSERT_TRUE(mapFreeKeys(server_->display(), {XK_Greek_OMEGA, XK_eacute, XK_dead_acute}));
    run({"Tab Tab Tab Tab", "=\u03a9\u00e9", "dead_acute e", "ctrl+a"});
    EXPECT_TRUE(eventually([&] { return primary() == "\u03a9\u00e9\u00e9"; }, 3000)) << primary();
    probe_->sendCloseRequest(window_);
    EXPECT_EQ(program_->waitFor(10000), 0) << errors();
}

struct Box {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where the pixels of two pictures of the window differ, as one bounding box; empty when
// they are equal.
Box difference(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b,
               int width) {
    Box box{width, 1 << 20, 0, 0};
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                      std::max(box.bottom, y + 1)};
        }
    }
    return box.right == 0 ? Box{0, 0, 0, 0} : box;
}

bool inside(const Box& part, const Box& whole) {
    return part.right == 0 || (part.left >= whole.left && part.top >= whole.top &&
                               part.right <= whole.right && part.bottom <= whole.bottom);
}

// Each Tab changes the picture only inside the control it leaves and the one it reaches,
// and a control the focus has left looks as it did before it had it. The pictures are
// kept as test artefacts.
TEST_F(KeyboardOnXvfb, TabMarksOnlyWhereItGoes) {
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(probe_->geometry(window_, x, y, width, height));
    const Box log{3, 2, 215, 94}, count{5, 96, 25, 116}, arrows{24, 96, 36, 116},
        host{39, 96, 179, 116}, ping{178, 96, 213, 116};
    struct Step {
        const char* name;
        Box left, reached;
    };
    const Step steps[] = {{"log", {0, 0, 0, 0}, log}, {"count", log, count},
                          {"arrows", count, arrows},  {"host", arrows, host},
                          {"ping", host, ping},       {"log-again", ping, log}};
    // A picture that differs from unlike and from also and stays the same for a moment: the
    // frame is complete, not one still being presented. Only one control is marked at a
    // time, so a frame that shows the mark taken from the control left before it is drawn
    // on the one reached looks like the start and is passed over (on a slow machine such a
    // frame can be presented on its own).
    auto settled = [&](const std::vector<unsigned long>& unlike,
                       const std::vector<unsigned long>& also) {
        std::vector<unsigned long> seen, last;
        eventually(
            [&] {
                last = seen;
                seen = probe_->capture(window_);
                bool painted =
                    std::any_of(seen.begin(), seen.end(), [](unsigned long p) { return p != 0; });
                return painted && seen != unlike && seen != also && seen == last;
            },
            5000);
        return seen;
    };
    std::vector<unsigned long> before = settled({}, {});
    ASSERT_FALSE(before.empty());
    const std::vector<unsigned long> start = before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        run({"Tab"});
        const std::vector<unsigned long> after = settled(before, start);
        ASSERT_NE(after, before);
        saveWindowShot(server_->display(), window_,
                       std::string(TOLVAN_ARTEFACT_DIR) + "/keyboard-focus-" + step.name + ".png");
        const Box changed = difference(before, after, width);
        const Box& left = step.left.right != 0 ? step.left : step.reached;
        const Box both{std::min(left.left, step.reached.left), std::min(left.top, step.reached.top),
                       std::max(left.right, step.reached.right),
                       std::max(left.bottom, step.reached.bottom)};
        EXPECT_TRUE(inside(changed, both))
            << changed.left << "," << changed.top << " " << changed.right << "," << changed.bottom;
        // The control reached is marked; the one left looks as it did at the start.
        EXPECT_NE(difference(start, after, width).right, 0) << "no focus mark";
        for (int py = step.left.top; py < step.left.bottom; ++py) {
            for (int px = step.left.left; px < step.left.right; ++px) {
                const std::size_t i = static_cast<std::size_t>(py * width + px);
                if (!step.reached.holds(px, py)) {
                    ASSERT_EQ(start[i], after[i]) << px << "," << py;
                }
            }
        }
        before = after;
    }
}

} // namespace

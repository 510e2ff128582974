// The fixture of the tests that run the built program under a private sway (headless,
// see SwayServer.h) with TOLVAN_DISPLAY=wayland: the program copied into a folder of its
// own (where it saves its log), its window found in sway's tree, and the ways a test
// drives it (the seat's pointer at the window's client coordinates, wtype's keys, sway's
// close request, grim's pictures). BlockedOnSway starts it in a network namespace whose
// loopback answers no echo, so each request waits the whole 5 s.
#pragma once

#include "tests/e2e/ProgramRunSupport.h"
#include "tests/platform/display/SwayServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramOnSway : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // How the program is started, what it finds in its environment besides the
    // compositor, and the output scale sway starts with.
    virtual std::vector<std::string> command(const std::string& program) { return {program}; }
    virtual std::vector<std::string> extraEnvironment() { return {}; }
    virtual int outputScale() { return 1; }

    // A person starting a run: the count typed over the count box's text (when one is
    // given), the host typed into the host box, then a click on "Ping".
    void startRun(const std::string& host, const std::string& count = "");
    // x and y in the window's client area, in layout (logical) pixels.
    void clickAt(int x, int y, int button = 1);
    void type(const std::string& text);
    // wtype's key names, pressed and let go one after another ("Tab", "Return").
    void keys(const std::vector<std::string>& names);
    // sway's close request, as its keyboard shortcut or a title bar's button sends it.
    void closeRequest();
    Ending endAfter(const std::function<void()>& close) { return ::endAfter(*program_, close); }
    // The saved log, tapping the log until a run of replies has saved it or the time is up.
    std::vector<std::string> tapUntilSaved(std::size_t replies, int timeoutMs = 20000);
    std::string errors() const;
    // A picture of the window's client area (a PNG at the output's scale) in the folder,
    // with the pointer moved off the window first.
    std::string picture(const std::string& name);
    std::string savedLogPath() const { return (folder_ / "PingLog.txt").string(); }
    std::string programPath() const { return (folder_ / "tolvan").string(); }

    std::filesystem::path folder_;
    std::unique_ptr<SwayServer> server_;
    std::unique_ptr<ChildProcess> program_;
    LayoutBox window_;
};

// wtype's arguments for modifier ("shift", "ctrl") held around key as a keyboard sends
// it: the modifier's own key pressed and the modifier state set, since wtype's keymap
// gives its modifier keys no state of their own.
std::vector<std::string> keyboardChord(const std::string& modifier, const std::string& key);

class BlockedOnSway : public ProgramOnSway {
  protected:
    void SetUp() override;
    std::vector<std::string> command(const std::string& program) override;
};

// The fixture of the tests that run the built program on a real X server (Xvfb): the
// program copied into a folder of its own (where it saves its log), started on a private
// server, its window found and mapped, and the ways a test drives it (xdotool clicks,
// the probe's look, screenshots). BlockedOnXvfb starts it in a network namespace whose
// loopback answers no echo, so each request waits the whole 5 s.
#pragma once

#include "tests/e2e/ProgramRunSupport.h"
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/X11Probe.h"
#include "tests/platform/display/XvfbServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProgramOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // How the program is started, and what it finds in its environment besides the display.
    virtual std::vector<std::string> command(const std::string& program) { return {program}; }
    virtual std::vector<std::string> extraEnvironment() { return {}; }

    // A person starting a run: the count typed over the count box's text (when one is
    // given), the host typed into the host box, then a click on "Ping".
    void startRun(const std::string& host, const std::string& count = "");
    // How long the program took to end after close() with its exit code (see Ending).
    Ending endAfter(const std::function<void()>& close);

    void clickAt(int x, int y, int button = 1);
    void xdotool(std::vector<std::string> arguments);
    std::string errors();
    std::string shot(const std::string& name);
    std::string savedLogPath() const { return (folder_ / "PingLog.txt").string(); }

    std::filesystem::path folder_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<X11Probe> probe_;
    unsigned long window_ = 0;
};

class BlockedOnXvfb : public ProgramOnXvfb {
  protected:
    void SetUp() override;
    std::vector<std::string> command(const std::string& program) override;
};

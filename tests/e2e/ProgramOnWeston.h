// The fixture of the tests that run the built program under weston nested in a private
// Xvfb (see WestonServer.h), where the program draws its own frame: the program copied
// into a folder of its own, started with TOLVAN_DISPLAY=wayland, and its window found in
// the picture of weston's output (all of it but the window is the shell's plain
// background). xdotool on the X display clicks, drags and types into weston.
// BlockedOnWeston starts it in a network namespace whose loopback answers no echo.
#pragma once

#include "tests/e2e/ProgramRunSupport.h"
#include "tests/platform/display/WestonServer.h"
#include "tests/platform/display/X11Probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramOnWeston : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    virtual std::vector<std::string> command(const std::string& program) { return {program}; }
    virtual std::vector<std::string> extraEnvironment() { return {}; }

    // The output's pixels (800x600, 0x00RRGGBB row by row), the pointer's sprite included.
    std::vector<unsigned long> output();
    // Where the window is on the output, frame and all: the box of what is not background.
    LayoutBox windowBox();
    // A part of the output's pixels written as a PNG.
    void savePicture(const std::vector<unsigned long>& pixels, const LayoutBox& box,
                     const std::string& path);
    // Points on the output.
    void clickAt(int x, int y);
    void xdotool(const std::vector<std::string>& arguments);
    std::string errors() const;
    std::string savedLogPath() const { return (folder_ / "PingLog.txt").string(); }
    // The client area's top-left corner on the output: the frame's insets are what the
    // window holds beyond 220x128, with the border as wide at the top as at the left.
    int clientLeft() const { return window_.x + (window_.width - 220) / 2; }
    int clientTop() const { return window_.y + window_.height - 128 - (window_.width - 220) / 2; }

    std::filesystem::path folder_;
    std::unique_ptr<WestonServer> server_;
    std::unique_ptr<X11Probe> probe_;
    unsigned long output_ = 0; // weston's X window
    std::unique_ptr<ChildProcess> program_;
    LayoutBox window_;
};

class BlockedOnWeston : public ProgramOnWeston {
  protected:
    void SetUp() override;
    std::vector<std::string> command(const std::string& program) override;
};

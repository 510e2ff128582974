// The fixture of the end-to-end tests: the built program copied into a folder of its own
// (where it writes its log), started on a fresh Xvfb, found by its title, and driven with
// xdotool as a person drives it; a bounded wait for a condition, and a file's lines.
#pragma once

#include "tests/e2e/WindowShot.h"
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/X11Probe.h"
#include "tests/platform/display/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

inline const std::string title = " Tolvan v1.9 [vYTE]";

inline bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

class ProgramOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) {
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        }
        ASSERT_TRUE(programOnPath("xdotool")) << "xdotool is needed to drive the X server";
        // A folder of its own, so the log the program writes beside itself is this test's.
        folder_ =
            std::filesystem::temp_directory_path() / ("tolvan-x11-run-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(TOLVAN_PROGRAM_PATH, folder_ / "tolvan",
                                   std::filesystem::copy_options::overwrite_existing);
        server_ = std::make_unique<XvfbServer>();
        ASSERT_TRUE(server_->running()) << "Xvfb did not start";
        std::vector<std::string> environment{"DISPLAY=" + server_->display(), "TOLVAN_DISPLAY="};
        for (const std::string& extra : extraEnvironment()) {
            environment.push_back(extra);
        }
        program_ = std::make_unique<ChildProcess>(command((folder_ / "tolvan").string()),
                                                  environment, (folder_ / "out.txt").string(),
                                                  (folder_ / "err.txt").string());
        ASSERT_TRUE(program_->started());
        probe_ = std::make_unique<X11Probe>(server_->display());
        ASSERT_TRUE(probe_->connected());
        ASSERT_TRUE(eventually([&] { return (window_ = probe_->findWindow(title)) != 0; }, 10000))
            << readFile((folder_ / "err.txt").string());
        ASSERT_TRUE(eventually([&] { return probe_->viewable(window_); }, 5000));
    }

    // How the program is started, and what it finds in its environment besides the display.
    virtual std::vector<std::string> command(const std::string& program) { return {program}; }
    virtual std::vector<std::string> extraEnvironment() { return {}; }

    void TearDown() override {
        probe_.reset();
        program_.reset();
        server_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    void clickAt(int x, int y, int button = 1) {
        xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x),
                 std::to_string(y)});
        xdotool({"click", std::to_string(button)});
    }

    std::string errors() { return readFile((folder_ / "err.txt").string()); }
    std::string shot(const std::string& name) {
        const std::string path = (folder_ / name).string();
        return saveWindowShot(server_->display(), window_, path) ? readFile(path) : "";
    }

    void xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        std::string ignored;
        ASSERT_EQ(runProgram(arguments, {"DISPLAY=" + server_->display()}, 10000, ignored), 0)
            << arguments[1];
    }

    std::filesystem::path folder_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<X11Probe> probe_;
    unsigned long window_ = 0;
};

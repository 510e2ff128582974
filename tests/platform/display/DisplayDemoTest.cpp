// The demo program on a real X server (Xvfb), driven the way a person would drive it:
// xdotool moves the pointer, clicks and types, and a desktop's close request ends it.
// What the program received comes back on its standard output. Every wait is bounded.
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/X11Probe.h"
#include "tests/platform/display/XvfbServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

const char demoTitle[] = "Tolvan display demo";

bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class DisplayDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) {
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        }
        ASSERT_TRUE(programOnPath("xdotool")) << "xdotool is needed to drive the X server";
        server_ = std::make_unique<XvfbServer>();
        ASSERT_TRUE(server_->running()) << "Xvfb did not start";
        const std::string base = "/tmp/tolvan-demo-" + std::to_string(getpid());
        output_ = base + ".out";
        errors_ = base + ".err";
        demo_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{DISPLAY_DEMO_PATH},
            std::vector<std::string>{"DISPLAY=" + server_->display(), "TOLVAN_DISPLAY="}, output_,
            errors_);
        ASSERT_TRUE(demo_->started());
        ASSERT_TRUE(received("ready ", 10000, false)) << "stderr: " << readFile(errors_);
        probe_ = std::make_unique<X11Probe>(server_->display());
        ASSERT_TRUE(probe_->connected());
        ASSERT_TRUE(
            eventually([&] { return (window_ = probe_->findWindow(demoTitle)) != 0; }, 5000));
        ASSERT_TRUE(eventually([&] { return probe_->viewable(window_); }, 5000));
    }

    void TearDown() override {
        probe_.reset();
        demo_.reset();
        server_.reset();
        unlink(output_.c_str());
        unlink(errors_.c_str());
    }

    // Whether the program wrote a line that starts with the text (the whole line, when
    // whole is set).
    bool received(const std::string& start, int timeoutMs = 5000, bool whole = true) {
        const std::string wanted = "\n" + start + (whole ? "\n" : "");
        return eventually(
            [&] { return ("\n" + readFile(output_)).find(wanted) != std::string::npos; },
            timeoutMs);
    }

    void xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        std::string ignored;
        ASSERT_EQ(runProgram(arguments, {"DISPLAY=" + server_->display()}, 5000, ignored), 0)
            << arguments[1];
    }

    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<ChildProcess> demo_;
    std::unique_ptr<X11Probe> probe_;
    unsigned long window_ = 0;
    std::string output_;
    std::string errors_;
};

TEST_F(DisplayDemo, ShowsTitleIconFixedSizeAndTheFirstFrame) {
    EXPECT_EQ(probe_->legacyName(window_), demoTitle);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(probe_->geometry(window_, x, y, width, height));
    // A fixed frame: the least and the most size both are the client size.
    EXPECT_EQ(probe_->sizeLimits(window_), (std::vector<int>{width, height, width, height}));
    EXPECT_LT(width, 240);
    EXPECT_LT(height, 180);
    const std::vector<unsigned long> icon = probe_->cardinals(window_, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u + 32 * 32);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    // The left child's colour, RGB(200, 60, 60), inside its rectangle.
    EXPECT_TRUE(eventually([&] { return probe_->pixel(window_, 60, 40) == 0xC83C3C; }, 5000))
        << std::hex << probe_->pixel(window_, 60, 40);
}

TEST_F(DisplayDemo, ClicksKeysAndTheCloseButtonReachTheProgram) {
    xdotool({"mousemove", "--window", std::to_string(window_), "30", "25"});
    xdotool({"click", "1"});
    EXPECT_TRUE(received("click left 20 15")) << readFile(output_);
    // The click gave the left child the focus; keys and their text go to it.
    xdotool({"key", "a"});
    EXPECT_TRUE(received("key left 65")) << readFile(output_);
    EXPECT_TRUE(received("char left 97")) << readFile(output_);
    xdotool({"key", "Return"});
    EXPECT_TRUE(received("key left 13")) << readFile(output_);
    xdotool({"mousemove", "--window", std::to_string(window_), "150", "30"});
    xdotool({"click", "3"});
    EXPECT_TRUE(received("rclick right 40 20")) << readFile(output_);

    probe_->sendCloseRequest(window_);
    EXPECT_TRUE(received("close Tolvan display demo")) << readFile(output_);
    EXPECT_EQ(demo_->waitFor(5000), 0) << "stderr: " << readFile(errors_);
    EXPECT_TRUE(received("exit", 0));
}

} // namespace

// The test compositors themselves, with weston's event demo as the client: sway starts
// as the unprivileged user, its window is found in the tree, the pointer given to its
// seat clicks into the window, wtype's keys reach it, grim pictures it at the output's
// scale and the clipboard tools trade text through it; weston nested in Xvfb passes
// xdotool's click through to its client, and the headless weston starts. Everything the
// end-to-end tests under Wayland lean on.
#include "tests/platform/display/SwayServer.h"
#include "tests/platform/display/WestonServer.h"

#include "tests/support/Within.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <thread>

namespace {

// The event demo, its lines written as they come.
std::unique_ptr<ChildProcess> eventDemo(const UnprivilegedCompositor& server,
                                        const std::string& log) {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{"stdbuf", "-oL", "weston-eventdemo", "--log-button", "--log-key",
                                 "--width=300", "--height=200"},
        server.clientEnvironment(), log, "");
}

bool pngSize(const std::string& path, int& width, int& height) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    const bool read = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    width = cairo_image_surface_get_width(image);
    height = cairo_image_surface_get_height(image);
    cairo_surface_destroy(image);
    return read;
}

class SwayAtScale : public ::testing::TestWithParam<int> {};

TEST_P(SwayAtScale, DemoClickedTypedAndPictured) {
    const int scale = GetParam();
    SwayServer sway(scale);
    ASSERT_TRUE(sway.running()) << sway.failure();
    const std::string log = sway.runtimeFolder() + "/events.txt";
    auto demo = eventDemo(sway, log);
    LayoutBox box;
    ASSERT_TRUE(within(5000, [&] {
        return sway.contentBox("org.freedesktop.weston.eventdemo", box);
    })) << sway.tree();
    ASSERT_TRUE(sway.settledContentBox("org.freedesktop.weston.eventdemo", box, 3000));
    EXPECT_GT(box.width, 100);
    EXPECT_LE(box.x + box.width, 800 / scale);

    ASSERT_TRUE(sway.clickAt(box.x + box.width / 2, box.y + box.height / 2));
    EXPECT_TRUE(within(2000, [&] { return readFile(log).find("button") != std::string::npos; }))
        << readFile(log);
    ASSERT_TRUE(sway.wtype({"q"}));
    EXPECT_TRUE(within(2000, [&] {
        return readFile(log).find("unicode: 113") != std::string::npos;
    })) << readFile(log);

    const std::string path = sway.runtimeFolder() + "/shot.png";
    ASSERT_TRUE(sway.picture(box.x, box.y, box.width, box.height, path));
    int width = 0, height = 0;
    ASSERT_TRUE(pngSize(path, width, height));
    EXPECT_EQ(width, box.width * scale);
    EXPECT_EQ(height, box.height * scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, SwayAtScale, ::testing::Values(1, 2));

TEST(Sway, ClipboardTradedAndKillNoticed) {
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << sway.failure();
    // wl-copy serves its text from a process of its own until another selection comes.
    ChildProcess copy({"wl-copy", "--foreground", "through sway"}, sway.clientEnvironment(), "",
                      "");
    std::string pasted;
    EXPECT_TRUE(within(3000, [&] {
        return sway.runClient({"wl-paste", "--no-newline"}, pasted) == 0 &&
               pasted == "through sway";
    })) << pasted;
    sway.kill();
    EXPECT_NE(sway.runClient({"wl-paste"}, pasted), 0);
}

TEST(Weston, NestedPassesClicksHeadlessStarts) {
    WestonServer nested(WestonServer::Backend::NestedInX);
    ASSERT_TRUE(nested.running()) << nested.failure();
    const std::string log = nested.runtimeFolder() + "/events.txt";
    auto demo = eventDemo(nested, log);
    // weston places a new window where it likes; a click on every part of a coarse grid
    // over the output finds it.
    EXPECT_TRUE(within(5000, [&] {
        for (int y = 50; y < 600 && readFile(log).find("button") == std::string::npos; y += 100) {
            for (int x = 50; x < 800; x += 100) {
                nested.clickAt(x, y);
            }
        }
        return readFile(log).find("button") != std::string::npos;
    })) << readFile(log);

    WestonServer headless(WestonServer::Backend::Headless);
    EXPECT_TRUE(headless.running()) << headless.failure();
}

} // namespace

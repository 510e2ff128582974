// The built program itself on a real X server (Xvfb), driven by xdotool the way a person
// drives it: click the host box, type, click "Ping", tap the log, and read "PingLog.txt"
// beside the program. A screenshot after the run is kept as a test artefact. Also the
// desktop's conventions (a middle click pastes PRIMARY, the wheel scrolls what is under
// the pointer, the program ends when its window or its X server goes), the window while
// the program waits on a silent network, and its first frame.
#include "tests/e2e/ProgramOnXvfb.h"
#include "tests/app/ControlSpots.h"
#include "tests/e2e/WindowShot.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

namespace {

TEST_F(ProgramOnXvfb, APersonPingsLoopbackAndTapsTheLogToSaveIt) {
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(probe_->geometry(window_, x, y, width, height));
    EXPECT_LE(width, 220);
    EXPECT_LE(height, 150);

    clickAt(spot::hostX, spot::hostY); // the host box
    xdotool({"type", "--delay", "20", "127.0.0.1"});
    clickAt(spot::pingX, spot::pingY); // "Ping"
    const std::string logPath = (folder_ / "PingLog.txt").string();
    std::vector<std::string> saved;
    // The run blocks the program for as long as it takes; tap the log until it is saved.
    bool complete = eventually(
        [&] {
            clickAt(spot::logX, spot::logY);
            saved = lines(readFile(logPath));
            return saved.size() == 6 || (saved.size() == 1 && saved[0].find("code#1") != 0);
        },
        20000);
    ASSERT_TRUE(complete) << readFile(logPath) << readFile((folder_ / "err.txt").string());
    if (saved.size() == 1 && saved[0].find("code#1") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_TRUE(
        std::regex_match(saved[0], std::regex(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])")))
        << saved[0];
    EXPECT_EQ(saved[1], " Packs: sent[4] recieved[4] lost[0]");
    for (int i = 2; i < 6; ++i) {
        EXPECT_TRUE(std::regex_match(saved[i], std::regex(R"( 127\.0\.0\.1: size=32 time=\d+)")))
            << saved[i];
    }

    const std::string shot = std::string(TOLVAN_ARTEFACT_DIR) + "/tolvan-after-run.png";
    EXPECT_TRUE(saveWindowShot(server_->display(), window_, shot)) << shot;

    probe_->sendCloseRequest(window_);
    EXPECT_EQ(program_->waitFor(10000), 0) << readFile((folder_ / "err.txt").string());
}

TEST_F(ProgramOnXvfb, PasteAndWheelOnTheLog) {
    ASSERT_TRUE(programOnPath("xclip")) << "xclip is needed as the other program";
    std::string lines30;
    for (int i = 0; i < 30; ++i) {
        lines30 += "line " + std::to_string(i) + "\n";
    }
    const std::string given = (folder_ / "primary.txt").string();
    std::ofstream(given) << lines30;
    std::string ignored;
    ASSERT_EQ(runProgram({"xclip", "-selection", "primary", "-i", given},
                         {"DISPLAY=" + server_->display()}, 5000, ignored),
              0);
    clickAt(spot::logX, spot::logY, 2); // into the log, at the click
    clickAt(spot::hostX, spot::hostY);  // the host box takes the focus ...
    clickAt(spot::logX, spot::logY);    // ... and the log, tapped, saves itself
    const std::string logPath = (folder_ / "PingLog.txt").string();
    std::vector<std::string> saved;
    ASSERT_TRUE(eventually([&] { return (saved = lines(readFile(logPath))).size() >= 30; }, 5000))
        << readFile(logPath) << errors();
    EXPECT_EQ(saved[0], "line 0");
    EXPECT_EQ(saved[29], "line 29");

    clickAt(spot::hostX, spot::hostY);
    std::filesystem::remove(logPath);
    const std::string before = shot("before-wheel.png");
    ASSERT_FALSE(before.empty());
    // The wheel over the log, the focus still in the host box.
    xdotool({"mousemove", "--window", std::to_string(window_), "100", "40"});
    xdotool({"click", "4"}); // up: the paste left the log scrolled to its end
    EXPECT_TRUE(eventually([&] { return shot("after-wheel.png") != before; }, 5000))
        << "the log did not scroll";
    EXPECT_FALSE(std::filesystem::exists(logPath)) << "the wheel moved the focus to the log";
    probe_->sendCloseRequest(window_);
    EXPECT_EQ(program_->waitFor(10000), 0) << errors();
}

TEST_F(ProgramOnXvfb, ForcedCloseEndsWithZero) {
    xdotool({"windowclose", std::to_string(window_)});
    EXPECT_EQ(program_->waitFor(10000), 0) << errors();
    EXPECT_EQ(errors(), "");
}

TEST_F(ProgramOnXvfb, ServerGoneEndsWithCode1) {
    probe_.reset(); // the test's own connection would end the test with the server
    const auto before = std::chrono::steady_clock::now();
    server_->kill();
    EXPECT_EQ(program_->waitFor(10000), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(errors(), "tolvan: the connection to the X display was lost\n");
}

TEST_F(BlockedOnXvfb, EchoWaitRepaintsAndKeepsClick) {
    clickAt(spot::hostX, spot::hostY); // the host box
    xdotool({"type", "--delay", "20", "127.0.0.1"});
    clickAt(spot::pingX, spot::pingY); // "Ping": the first request waits 5 s for nothing
    auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::vector<unsigned long> during = probe_->capture(window_);
    ASSERT_FALSE(during.empty());

    unsigned long cover = probe_->cover(window_, 0xFF00FF);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    probe_->uncover(cover);
    std::vector<unsigned long> repainted;
    EXPECT_TRUE(eventually(
        [&] {
            repainted = probe_->capture(window_);
            return repainted == during;
        },
        1000))
        << "the exposed window was not repainted while the program waited";
    EXPECT_TRUE(probe_->pingAnswered(window_, 1000));

    const std::string logPath = (folder_ / "PingLog.txt").string();
    clickAt(spot::logX, spot::logY); // the log: its save must wait for the loop
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4500))
        << "the steps took too long to fall inside the wait";
    EXPECT_FALSE(std::filesystem::exists(logPath)) << "input ran while the program waited";
    std::vector<std::string> saved;
    EXPECT_TRUE(eventually(
        [&] {
            saved = lines(readFile(logPath));
            return !saved.empty();
        },
        10000))
        << readFile((folder_ / "err.txt").string());
    if (!saved.empty() && saved[0].find("code#1") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], " Destination Host Unreachable (code#3)");
}

TEST_F(ProgramOnXvfb, TheFirstFrameIsTheSettledFrame) {
    // The first picture the window shows, as soon as it shows any of the program's own.
    std::vector<unsigned long> first;
    ASSERT_TRUE(eventually(
        [&] {
            first = probe_->capture(window_);
            return std::any_of(first.begin(), first.end(), [](unsigned long p) { return p != 0; });
        },
        5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(probe_->capture(window_), first);
}

// The same program at an interface scale of 2: a window of twice the size, whose clicks
// land on the controls they land on at scale 1, at twice the coordinates.
class ScaledOnXvfb : public ProgramOnXvfb {
  protected:
    std::vector<std::string> extraEnvironment() override { return {"TOLVAN_SCALE=2"}; }
};

TEST_F(ScaledOnXvfb, TwiceTheSizeSameClicks) {
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(probe_->geometry(window_, x, y, width, height));
    EXPECT_EQ(width, 440);
    EXPECT_EQ(height, 256);

    clickAt(2 * spot::hostX, 2 * spot::hostY); // the host box, in the program's own pixels
    xdotool({"type", "--delay", "20", "127.0.0.1"});
    clickAt(2 * spot::pingX, 2 * spot::pingY); // "Ping"
    const std::string logPath = (folder_ / "PingLog.txt").string();
    std::vector<std::string> saved;
    bool complete = eventually(
        [&] {
            clickAt(2 * spot::logX, 2 * spot::logY); // the log
            saved = lines(readFile(logPath));
            return saved.size() == 6 || (saved.size() == 1 && saved[0].find("code#1") != 0);
        },
        20000);
    ASSERT_TRUE(complete) << readFile(logPath) << errors();
    if (saved.size() == 1 && saved[0].find("code#1") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_EQ(saved[1], " Packs: sent[4] recieved[4] lost[0]");
    EXPECT_TRUE(std::regex_match(saved[5], std::regex(R"( 127\.0\.0\.1: size=32 time=\d+)")))
        << saved[5];
    const std::string shot = std::string(TOLVAN_ARTEFACT_DIR) + "/tolvan-after-run-scale2.png";
    EXPECT_TRUE(saveWindowShot(server_->display(), window_, shot)) << shot;
    probe_->sendCloseRequest(window_);
    EXPECT_EQ(program_->waitFor(10000), 0) << errors();
}

} // namespace

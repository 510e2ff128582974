// The built program under sway, driven as a person drives it: the seat's pointer clicks
// the host box and "Ping", wtype types, a tap on the log saves it beside the program.
// The window's picture after the run is what the headless display draws for the same
// steps; an unknown host is logged as such; sway's close request ends the program with
// code 0 at once, idle or in the middle of a run, and sway going away ends it with one
// line and code 1.
#include "tests/e2e/ProgramOnSway.h"
#include "tests/app/ControlSpots.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

TEST_F(ProgramOnSway, RunOf4ShowsTheHeadlessPicture) {
    EXPECT_EQ(window_.width, 220);
    EXPECT_EQ(window_.height, 128);
    clickAt(spot::hostX, spot::hostY);
    type("127.0.0.1");
    clickAt(spot::pingX, spot::pingY);
    const std::vector<std::string> saved = tapUntilSaved(4);
    if (icmpUnavailable(saved)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_TRUE(allRepliesLogged(saved, 4)) << readFile(savedLogPath()) << errors();

    const std::string reference = (folder_ / "headless.png").string();
    ASSERT_TRUE(headlessPicture(programPath(),
                                spot::clickStep(spot::hostX, spot::hostY) + "type 127.0.0.1\n" +
                                    spot::clickStep(spot::pingX, spot::pingY) +
                                    spot::clickStep(spot::logX, spot::logY),
                                reference));
    // The same pixels but for a caret's blink (its column of a line's height, twice);
    // the last tap's frame may still be on its way. Where a reply time came out otherwise
    // in the headless run (a loaded machine), its log's text is left out.
    const long tolerated = 2 * 2 * 20;
    const bool sameLog = lines(readFile(savedLogPath())) == saved;
    const PictureArea logText = sameLog ? PictureArea{} : PictureArea{3, 2, 215, 94};
    std::string shown;
    long differing = -1;
    eventually(
        [&] {
            shown = picture("after-run.png");
            differing = differingPixels(shown, reference, 8, logText);
            return differing >= 0 && differing <= tolerated;
        },
        3000);
    ASSERT_FALSE(shown.empty());
    std::filesystem::copy_file(shown,
                               std::string(TOLVAN_ARTEFACT_DIR) + "/tolvan-sway-after-run.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::printf("measured: %ld of the window's pixels differ from the headless picture%s\n",
                differing, sameLog ? "" : " (the log's text left out: other reply times)");
    EXPECT_GE(differing, 0) << "the pictures are not the same size";
    EXPECT_LE(differing, tolerated) << "pixels that differ from the headless picture";

    const Ending ending = endAfter([&] { closeRequest(); });
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_EQ(errors(), "");
}

// A name server on the program's own loopback, where nothing listens: a name that is not
// in the hosts file fails at once, and no query leaves the namespace.
class UnknownHostOnSway : public BlockedOnSway {
  protected:
    std::vector<std::string> command(const std::string& program) override {
        const std::string resolver = (folder_ / "resolv.conf").string();
        const std::string sources = (folder_ / "nsswitch.conf").string();
        std::ofstream(resolver) << "nameserver 127.0.0.1\noptions attempts:1 timeout:1\n";
        std::ofstream(sources) << "hosts: files dns\n";
        return inOwnNamespace(program,
                              "ip link set lo up && mount --bind " + resolver +
                                  " /etc/resolv.conf && mount --bind " + sources +
                                  " /etc/nsswitch.conf",
                              true);
    }
};

TEST_F(UnknownHostOnSway, LoggedAsCode2) {
    startRun("tolvan.test");
    std::vector<std::string> saved;
    eventually(
        [&] {
            clickAt(spot::logX, spot::logY);
            return !(saved = lines(readFile(savedLogPath()))).empty();
        },
        10000);
    EXPECT_EQ(saved, std::vector<std::string>{" Destination Host Unknown (code#2)"}) << errors();
    EXPECT_EQ(endAfter([&] { closeRequest(); }).code, 0) << errors();
}

TEST_F(ProgramOnSway, CloseWhileIdleEnds) {
    const Ending ending = endAfter([&] { closeRequest(); });
    std::printf("measured: under sway the program ended %ld ms after the close request, idle\n",
                ending.ms);
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 1000);
    EXPECT_EQ(errors(), "");
}

TEST_F(ProgramOnSway, CompositorGoneEndsWithCode1) {
    const auto before = std::chrono::steady_clock::now();
    server_->kill();
    EXPECT_EQ(program_->waitFor(10000), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    const std::vector<std::string> said = lines(errors());
    ASSERT_EQ(said.size(), 1u) << errors();
    EXPECT_EQ(said[0].rfind("tolvan: the connection to the Wayland compositor was lost", 0), 0u)
        << said[0];
}

// A run on loopback never waits, since every reply is queued before the send returns; the
// display is looked at between requests all the same.
TEST_F(ProgramOnSway, CloseInWaitlessRunEnds) {
    startRun("127.0.0.1", "10000000");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_FALSE(program_->ended()) << errors();
    const Ending ending = endAfter([&] { closeRequest(); });
    std::printf("measured: under sway the program ended %ld ms after the close request, during "
                "a run that never waits\n",
                ending.ms);
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 1100);
}

TEST_F(BlockedOnSway, CloseInEchoWaitEnds) {
    startRun("127.0.0.1");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The echo still has 4 s to go; nothing waits for it.
    const Ending ending = endAfter([&] { closeRequest(); });
    std::printf("measured: under sway the program ended %ld ms after the close request, during "
                "an echo wait\n",
                ending.ms);
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 1100);
    EXPECT_FALSE(std::filesystem::exists(savedLogPath()));
}

} // namespace

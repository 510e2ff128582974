// The program under a private sway (headless, as the tests start it), timed as a person
// meets it: from just before the spawn to the first time the compositor shows the
// finished first frame, and from the click on "Ping" to the first time it shows the
// finished frame of a run of 99 (the first click of a fresh process). A frame is dated
// by grim: the window's picture is taken again and again, and the finished frame is the
// one still shown after a quiet spell, dated when the picture that first showed it was
// done (so a figure holds up to one picture's time beyond the frame itself; that time is
// printed too). The output refreshes 500 times a second, so a frame's turn on the screen
// adds at most 2 ms. The runs of 99
// alternate with `ping -c 99 -i 0 -q 127.0.0.1`; the start-up figure is set beside the
// X11 floor by bench/run-all.sh. Needs root (ping -i 0).
//   tolvan_bench_sway_run ROUNDS TOOL   (TOOL in a folder of its own)
#include "bench/app/RunLog.h"
#include "bench/net/Figures.h"
#include "bench/net/PingReference.h"
#include "bench/net/ProcessTimer.h"
#include "tests/app/ControlSpots.h"
#include "tests/platform/display/SwayServer.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t quietMicros = 300'000;
constexpr std::int64_t limitMicros = 20'000'000;
// The output's refresh: at 60 a second a frame would wait up to 17 ms for its turn on the
// screen and for the picture that dates it.
constexpr int refreshHz = 500;

struct Settled {
    std::int64_t shownMicros = 0;     // when the picture that first showed it was done
    std::int64_t notBeforeMicros = 0; // when the picture before it, without it, was asked for
    std::string picture;
};

class SwayRun {
  public:
    SwayRun(const SwayServer& sway, const std::string& tool)
        : sway_(sway), tool_(tool), folder_(std::filesystem::path(tool).parent_path().string()) {}

    // clickToNotBeforeMs: the bound below, from the picture before the first that showed
    // the finished frame: the frame came after that picture was asked for.
    bool run(double& firstFrameMs, double& clickToFinishedMs, double& clickToNotBeforeMs) {
        std::filesystem::remove(log());
        // The spawn sets "NAME=" to the empty value, and an empty WAYLAND_SOCKET is a
        // socket that cannot be read, so only the settings with values are passed on.
        std::vector<std::string> environment{"TOLVAN_DISPLAY=wayland"};
        for (const std::string& setting : sway_.clientEnvironmentIn(folder_ + "/runtime")) {
            if (setting.back() != '=') {
                environment.push_back(setting);
            }
        }
        child_ = spawnProgram({tool_}, environment);
        Settled frame;
        if (child_.pid < 0 || !findWindow() || !settle(frame)) {
            return fail("the window did not settle after start");
        }
        firstFrameMs = static_cast<double>(frame.shownMicros - child_.startMicros) / 1000;
        click(spot::hostX, spot::hostY);
        bool typed = sway_.wtype({"127.0.0.1"});
        click(spot::countX, spot::countY);
        typed = typed && sway_.wtype({"-k", "End", "-k", "BackSpace", "-k", "BackSpace", "99"});
        if (!typed || !sway_.moveTo(box_.x + spot::pingX, box_.y + spot::pingY) || !settle(frame)) {
            return fail("the host and the count could not be set");
        }
        const std::string before = frame.picture;
        const std::int64_t clicked = monotonicMicros();
        sway_.command("seat seat0 cursor press button1; seat seat0 cursor release button1");
        if (!settle(frame) || frame.picture == before) {
            click(spot::logX, spot::logY);
            return fail("the click on Ping showed nothing new; the log: " +
                        awaitRunLog(log(), 99, monotonicMicros() + 2'000'000));
        }
        clickToFinishedMs = static_cast<double>(frame.shownMicros - clicked) / 1000;
        clickToNotBeforeMs = static_cast<double>(frame.notBeforeMicros - clicked) / 1000;
        click(spot::logX, spot::logY); // the log, which saves it
        const std::string why = awaitRunLog(log(), 99, monotonicMicros() + 5'000'000);
        stopProgram(child_.pid);
        return why.empty() || fail(why);
    }

  private:
    std::string log() const { return folder_ + "/PingLog.txt"; }

    bool fail(const std::string& why) {
        std::fprintf(stderr, "under sway: %s\n", why.c_str());
        stopProgram(child_.pid);
        return false;
    }

    bool findWindow() {
        const std::int64_t deadline = monotonicMicros() + limitMicros;
        while (!sway_.contentBox("tolvan", box_)) {
            if (waitpid(child_.pid, nullptr, WNOHANG) == child_.pid) {
                child_.pid = -1; // reaped: it ended before its window appeared
                return false;
            }
            if (monotonicMicros() > deadline) {
                return false;
            }
        }
        return true;
    }

    void click(int x, int y) { sway_.clickAt(box_.x + x, box_.y + y); }

    // Pictures until one has stayed the same for the quiet spell.
    bool settle(Settled& frame) {
        const std::string path = folder_ + "/frame.png";
        const std::int64_t deadline = monotonicMicros() + limitMicros;
        frame.picture.clear();
        std::int64_t changed = 0;
        std::int64_t lastAsked = monotonicMicros();
        while (monotonicMicros() < deadline) {
            // sway may still move the client area once its decoration is settled.
            LayoutBox now_at;
            if (sway_.contentBox("tolvan", now_at) && (now_at.x != box_.x || now_at.y != box_.y)) {
                box_ = now_at;
                frame.picture.clear();
            }
            const std::int64_t asked = monotonicMicros();
            const bool taken = sway_.picture(box_.x, box_.y, box_.width, box_.height, path);
            const std::int64_t now = monotonicMicros();
            pictureMicros.push_back(static_cast<double>(now - asked));
            std::string picture = taken ? readFile(path) : "";
            if (!picture.empty() && picture != frame.picture) {
                frame.picture = std::move(picture);
                frame.shownMicros = now;
                frame.notBeforeMicros = lastAsked;
                changed = now;
            } else if (!picture.empty() && now - changed >= quietMicros) {
                return true;
            }
            lastAsked = asked;
        }
        return false;
    }

  public:
    std::vector<double> pictureMicros; // how long each picture took

  private:
    const SwayServer& sway_;
    std::string tool_;
    std::string folder_;
    Spawned child_;
    LayoutBox box_;
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc != 3 || rounds < 1) {
        std::fputs("usage: tolvan_bench_sway_run ROUNDS TOOL\n", stderr);
        return 1;
    }
    const std::string tool = std::filesystem::absolute(argv[2]).string();
    const std::string scratch = std::filesystem::path(tool).parent_path().string() + "/ping.txt";
    SwayServer sway(1, refreshHz);
    if (!sway.running()) {
        std::fprintf(stderr, "sway did not start: %s\n", sway.failure().c_str());
        return 1;
    }
    SwayRun run(sway, tool);
    std::vector<double> firstFrame, run99, run99Asked, ping99;
    for (int round = 0; round < rounds; ++round) {
        double first = 0, clicked = 0, asked = 0;
        const std::int64_t before = round % 2 ? timePing(99, scratch) : 0;
        if (!run.run(first, clicked, asked)) {
            return 2;
        }
        const std::int64_t ping = round % 2 ? before : timePing(99, scratch);
        if (ping < 0) {
            return 2;
        }
        firstFrame.push_back(first);
        run99.push_back(clicked);
        run99Asked.push_back(asked);
        ping99.push_back(static_cast<double>(ping) / 1000);
    }
    printFigure("sway_first_frame_tool_ms", median(firstFrame));
    printFigure("sway_run99_click_to_finished_ms", median(run99));
    printFigure("sway_run99_click_to_finished_not_before_ms", median(run99Asked));
    printFigure("sway_ping99_ms", median(ping99));
    printFigure("sway_run99_ratio_ping", medianRatio(run99, ping99));
    printFigure("sway_picture_ms", median(run.pictureMicros) / 1000);
    printSpread("sway_run99_ratio_ping", run99, ping99);
    return 0;
}

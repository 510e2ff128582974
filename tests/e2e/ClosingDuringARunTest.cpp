// The built program under Xvfb while a run is in progress: a close asked for (the close
// button's WM_DELETE_WINDOW, or the window destroyed by another client) ends the program
// with code 0 at once, whether the thread waits for an echo, for a name server that never
// answers, or never waits at all in a long run to loopback. Meanwhile the window answers
// the desktop's ping, repaints what is exposed, hands its selection to a paste in another
// program, and a flood of exposes from another client never strands a click behind it.
#include "tests/app/ControlSpots.h"
#include "tests/e2e/ProgramOnXvfb.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A program built with AddressSanitizer keeps what it frees in quarantine for a while, so
// its resident size says nothing about what it holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentSizeMeansHeld = false;
#elif defined(__has_feature)
constexpr bool residentSizeMeansHeld = !__has_feature(address_sanitizer);
#else
constexpr bool residentSizeMeansHeld = true;
#endif

long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A field of /proc/PID/status in kB ("VmRSS"), or -1.
long statusKib(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// User and system time the process has used, in clock ticks, or -1.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(afterName + 2));
    std::string skipped;
    for (int i = 3; i < 14; ++i) {
        fields >> skipped; // state to cmajflt
    }
    long user = 0, system = 0;
    fields >> user >> system;
    return fields ? user + system : -1;
}

} // namespace

// The program in a network namespace of its own whose one name server, 10.53.0.1, lies
// behind a link where nothing answers: every lookup of a name that is not in the hosts
// file waits out the resolver's timeout (one attempt), then fails.
class SilentNameServerOnXvfb : public BlockedOnXvfb {
  protected:
    virtual int resolverTimeoutSeconds() { return 2; }

    std::vector<std::string> command(const std::string& program) override {
        const std::string resolver = (folder_ / "resolv.conf").string();
        const std::string sources = (folder_ / "nsswitch.conf").string();
        std::ofstream(resolver) << "nameserver 10.53.0.1\noptions attempts:1 timeout:"
                                << resolverTimeoutSeconds() << "\n";
        std::ofstream(sources) << "hosts: files dns\n";
        const std::string peer = "02:00:00:00:53:01";
        return inOwnNamespace(program,
                              "ip link set lo up && ip link add v0 type veth peer name v1 && "
                              "ip link set v1 address " +
                                  peer +
                                  " && ip link set v0 up && ip link set v1 up && "
                                  "ip addr add 10.53.0.2/24 dev v0 && "
                                  "ip neigh add 10.53.0.1 lladdr " +
                                  peer + " dev v0 nud permanent && mount --bind " + resolver +
                                  " /etc/resolv.conf && mount --bind " + sources +
                                  " /etc/nsswitch.conf",
                              true);
    }
};

TEST_F(SilentNameServerOnXvfb, HungLookupAnswersThenCode2) {
    startRun("tolvan.test");
    const auto clicked = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<unsigned long> during = probe_->capture(window_);
    ASSERT_FALSE(during.empty());
    const unsigned long cover = probe_->cover(window_, 0xFF00FF);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    probe_->uncover(cover);
    EXPECT_TRUE(eventually([&] { return probe_->capture(window_) == during; }, 1000))
        << "the exposed window was not repainted during the lookup";
    const auto pinged = Clock::now();
    EXPECT_TRUE(probe_->pingAnswered(window_, 1000)) << "no answer to _NET_WM_PING";
    std::printf("measured: _NET_WM_PING answered %ld ms after it was sent, during a lookup\n",
                msSince(pinged));
    ASSERT_LT(msSince(clicked), 1800) << "the steps took too long to fall inside the lookup";
    EXPECT_FALSE(std::filesystem::exists(savedLogPath()));

    clickAt(spot::logX, spot::logY); // the log, tapped: saved once the run has ended
    std::vector<std::string> saved;
    EXPECT_TRUE(
        eventually([&] { return !(saved = lines(readFile(savedLogPath()))).empty(); }, 5000))
        << errors();
    EXPECT_EQ(saved, std::vector<std::string>{" Destination Host Unknown (code#2)"});
}

// A lookup that would take 5 s.
class SlowNameServerOnXvfb : public SilentNameServerOnXvfb {
  protected:
    int resolverTimeoutSeconds() override { return 5; }
};

TEST_F(SlowNameServerOnXvfb, DestroyInLookupEnds) {
    startRun("tolvan.test");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The lookup still has 4 s to go; nothing waits for it.
    const Ending ending = endAfter([&] { probe_->destroyWindow(window_); });
    std::printf("measured: the program ended %ld ms after its window was destroyed, during a "
                "lookup\n",
                ending.ms);
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 1100);
    EXPECT_EQ(errors(), "");
}

TEST_F(BlockedOnXvfb, EchoWaitAnswersPasteCloseEnds) {
    ASSERT_TRUE(programOnPath("xclip")) << "xclip is needed as the other program";
    clickAt(spot::hostX, spot::hostY);
    xdotool({"type", "--delay", "5", "127.0.0.1"});
    xdotool({"key", "ctrl+a"});        // selected: the host box offers it as PRIMARY
    clickAt(spot::pingX, spot::pingY); // "Ping": the first request waits for nothing
    const auto clicked = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long fastest = 1L << 30;
    for (int i = 0; i < 3; ++i) {
        std::string pasted;
        const auto asked = Clock::now();
        EXPECT_EQ(runProgram({"xclip", "-o", "-selection", "primary"},
                             {"DISPLAY=" + server_->display()}, 2000, pasted),
                  0);
        fastest = std::min(fastest, msSince(asked));
        EXPECT_EQ(pasted, "127.0.0.1");
    }
    std::printf("measured: a paste into xclip during an echo wait took %ld ms (xclip's own "
                "start included)\n",
                fastest);
    EXPECT_LT(fastest, 100);

    std::this_thread::sleep_until(clicked + std::chrono::milliseconds(1000));
    const Ending ending = endAfter([&] { probe_->sendCloseRequest(window_); });
    std::printf("measured: the program ended %ld ms after the close request, during an echo "
                "wait\n",
                ending.ms);
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 1100);
}

// A run on loopback never waits, since every reply is queued before the send returns; the
// display is looked at between requests all the same.
TEST_F(ProgramOnXvfb, CloseInWaitlessRunEnds) {
    startRun("127.0.0.1", "10000000");
    const auto clicked = Clock::now();
    const pid_t pid = program_->pid();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long ticksBefore = cpuTicks(pid);
    const long rssBefore = statusKib(pid, "VmRSS");
    std::this_thread::sleep_until(clicked + std::chrono::milliseconds(1000));
    const long ticksAfter = cpuTicks(pid);
    const long rssAfter = statusKib(pid, "VmRSS");
    const Ending ending = endAfter([&] { probe_->sendCloseRequest(window_); });
    std::printf("measured: the program ended %ld ms after the close request, during a run that "
                "never waits; RSS %ld kB at 0.3 s, %ld kB at 1 s\n",
                ending.ms, rssBefore, rssAfter);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    EXPECT_GT(ticksAfter - ticksBefore, ticksPerSecond / 4)
        << "the program was not busy running (no permission for ICMP sockets?)";
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 1100);
    // What grows is the log itself, a line of about 60 bytes per request.
    if (residentSizeMeansHeld) {
        EXPECT_LT(rssAfter - rssBefore, 16 * 1024) << "memory grew while the run went on";
    }
}

TEST_F(ProgramOnXvfb, ExposeFloodStrandsNoClick) {
    probe_->sendExposes(window_, 10000);
    const auto clicked = Clock::now();
    clickAt(spot::logX, spot::logY); // the log: tapped, it saves itself
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(savedLogPath()); }, 1000))
        << "the click behind the exposes was not handled within a second";
    std::printf("measured: the log was saved %ld ms after the click behind 10,000 exposes\n",
                msSince(clicked));
    EXPECT_TRUE(probe_->pingAnswered(window_, 1000));
}

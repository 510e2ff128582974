// The process entry as a whole program: which environments start the program and which
// stop it before WinMain with a message, and what WinMain is handed when it starts.
#include "tests/platform/display/ChildProcess.h"
#include "tests/platform/display/XvfbServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

ProbeRun runProbe(const std::vector<std::string>& environment,
                  const std::vector<std::string>& arguments = {}) {
    const std::string base = "/tmp/tolvan-entry-" + std::to_string(getpid());
    std::vector<std::string> argv = {ENTRY_PROBE_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProbeRun run;
    {
        ChildProcess probe(argv, environment, base + ".out", base + ".err");
        run.exitCode = probe.waitFor(10000);
    }
    run.output = readFile(base + ".out");
    run.errors = readFile(base + ".err");
    unlink((base + ".out").c_str());
    unlink((base + ".err").c_str());
    return run;
}

struct Refusal {
    const char* name;
    std::vector<std::string> environment;
    const char* message;
};

TEST(Entry, WithoutAUsableDisplayItStopsBeforeWinMain) {
    const std::string missing = "cannot open the X display (DISPLAY is not set); set DISPLAY, "
                                "or TOLVAN_DISPLAY=headless for tests";
    const Refusal refusals[] = {
        {"nothing set", {"DISPLAY=", "TOLVAN_DISPLAY="}, missing.c_str()},
        {"x11 asked, nothing set", {"DISPLAY=", "TOLVAN_DISPLAY=x11"}, missing.c_str()},
        {"no such server",
         {"DISPLAY=unix:64999", "TOLVAN_DISPLAY="},
         "cannot open the X display \"unix:64999\"; set DISPLAY"},
        {"unknown display", {"TOLVAN_DISPLAY=wayland"}, "TOLVAN_DISPLAY=wayland names no display"},
        {"unreadable script",
         {"TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=/nonexistent/tolvan-script.txt"},
         "cannot use the input script \"/nonexistent/tolvan-script.txt\""},
    };
    for (const Refusal& refusal : refusals) {
        const ProbeRun run = runProbe(refusal.environment);
        EXPECT_EQ(run.exitCode, 1) << refusal.name;
        EXPECT_NE(run.errors.find(std::string("tolvan: ") + refusal.message), std::string::npos)
            << refusal.name << ": " << run.errors;
        EXPECT_EQ(run.output.find("WinMain"), std::string::npos) << refusal.name;
    }
}

TEST(Entry, HeadlessStartsWinMainWithTheCommandLineAndReturnsItsResult) {
    const ProbeRun run =
        runProbe({"DISPLAY=", "TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT="}, {"one", "two words"});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_EQ(run.output,
              "WinMain instance=1 previous=0 show=1 backend=headless line=[one \"two words\"]\n");
}

TEST(Entry, X11IsTheDefaultWhenADisplayOpens) {
    if (!XvfbServer::installed()) {
        GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
    }
    XvfbServer server;
    ASSERT_TRUE(server.running());
    const ProbeRun run = runProbe({"DISPLAY=" + server.display(), "TOLVAN_DISPLAY="});
    EXPECT_EQ(run.exitCode, 7) << run.errors;
    EXPECT_EQ(run.output, "WinMain instance=1 previous=0 show=1 backend=other line=[]\n");
}

} // namespace

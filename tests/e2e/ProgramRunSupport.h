// What the end-to-end tests share whatever display the program is on (Xvfb, sway,
// weston): bounded polling, the saved log split and checked, the program's ending timed
// after a close, the network namespace command lines, and the program's own picture of
// the same steps on the headless display to compare a screen's picture with.
#pragma once

#include "tests/platform/display/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern const std::string programTitle;

// The built program copied into folder as tolvan, with the Wayland module beside it where
// the program looks for it, as it is installed.
void copyProgramInto(const std::filesystem::path& folder);

// Polls the condition every 20 ms until it holds (true) or the time is up (false).
bool eventually(const std::function<bool()>& condition, int timeoutMs);
std::vector<std::string> lines(const std::string& text);

// How long a program took to end after close() with its exit code; ms is -1 and code
// -1 when it did not end within 5 s (it is then killed).
struct Ending {
    long ms = -1;
    int code = -1;
};
Ending endAfter(ChildProcess& program, const std::function<void()>& close);

// A saved log that is complete: a run's replies and its two statistics lines, or the
// one line of a machine without permission for ICMP sockets.
bool completeRun(const std::vector<std::string>& saved, std::size_t replies);
bool icmpUnavailable(const std::vector<std::string>& saved);
// The saved log of a run of count echoes to host that all came back.
::testing::AssertionResult allRepliesLogged(const std::vector<std::string>& saved, int count,
                                            const std::string& host = "127.0.0.1");

// A shell command line that sets up the namespace the program runs in and then runs it:
// `unshare -n` (and -m when mounts is true) around `sh -c "SETUP && exec PROGRAM"`.
std::vector<std::string> inOwnNamespace(const std::string& program, const std::string& setup,
                                        bool mounts = false);
// The namespace set-up whose loopback answers no echo, so each request waits the 5 s.
extern const std::string silentLoopback;

// The program (a copy in a folder of its own) run on the headless display with script
// (headless script steps), ending with a snapshot written to picturePath; environment
// adds to the program's (TOLVAN_SCALE=2).
bool headlessPicture(const std::string& program, const std::string& script,
                     const std::string& picturePath,
                     const std::vector<std::string>& environment = {});

// A part of a picture, in its pixels, left and top inside, right and bottom outside.
struct PictureArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// How many pixels of two PNG pictures of the same size differ (colour channels apart by
// more than tolerance), leaving out the pixels of ignored; -1 when either cannot be read
// or their sizes differ.
long differingPixels(const std::string& a, const std::string& b, int tolerance = 8,
                     const PictureArea& ignored = {});

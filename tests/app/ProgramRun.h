// Runs the whole program, its real graph and its real message loop, in a child process
// on the headless display with scripted input, and reports what a person would see
// afterwards: the log lines, the progress bar, the two edit boxes and the shell calls.
// A child process per run, because the program registers its window class and its start
// handlers once per process, as on the handheld.
#pragma once

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/window/WindowServices.h"
#include "tests/app/ControlSpots.h"

#include <functional>
#include <string>
#include <vector>

// What the display showed when the thread was about to block in one echo wait.
struct WaitPicture {
    int logLines = 0;
    int progressPosition = 0;
    bool showsImage = false;     // the display's picture equals the backing image
    bool anythingInvalid = true; // some window still waited for its paint
};

struct ProgramReport {
    bool finished = false; // the child ran to the end and reported
    int exitCode = -1;     // what WinMain returned
    bool deliveryInertAfterwards = false;
    std::vector<std::string> logLines; // top to bottom, UTF-8, without line ends
    // The log as it stood when the main window was first asked to close (WM_CLOSE): a
    // window that closes takes its log with it, so logLines is empty then.
    bool closeAsked = false;
    std::vector<std::string> logAtClose;
    int progressPosition = -1;
    int progressMaximum = -1;
    std::string countText;
    std::string hostText;
    std::string focus; // log, count, arrows, host, ping, progress, window, none or other
    int sipPreferenceCalls = 0;
    bool sipUp = false;
    bool sipButtonShown = false;
    int fullScreenCalls = 0;
    unsigned fullScreenFlags = 0;
    bool fullScreenOnMainWindow = false;
    std::string childErrors; // anything the child wrote on standard error
    // Presenting: how often the main window was presented, the picture at the start of
    // each blocking wait, in order, and after the run whether the display showed the
    // image and whether a full repaint without pacing left every pixel as shown.
    int presents = 0;
    std::vector<WaitPicture> waits;
    bool lastFrameIsImage = false;
    bool unpacedRepaintMatches = false;
};

// The script is queued on a fresh headless display before WinMain runs; its steps use
// the main window's client coordinates. The run ends when the script runs out (or a
// step closes the window). A watchdog ends a hung child.
ProgramReport runProgram(const std::function<void(HeadlessDisplay&)>& script,
                         int watchdogSeconds = 120);

// Where the child's program folder puts "PingLog.txt": the test binary's folder.
std::string programFolderPath();

// The steps the program tests script, by the controls they reach (tests/app/ControlSpots.h).
namespace scripted {

using namespace spot;

// Types the host into the host box, which the tap empties, in one step.
inline void typeHost(HeadlessDisplay& display, const std::u16string& host) {
    display.click(hostX, hostY);
    display.type(host);
}

// Selects the count box's text from its end and types count over it (nothing for an
// empty count, which leaves the box empty).
inline void replaceCount(HeadlessDisplay& display, const std::u16string& count) {
    display.click(countX, countY);
    display.key(VK_END);
    display.key(VK_BACK);
    display.key(VK_BACK);
    if (!count.empty()) {
        display.type(count);
    }
}

// Without permission for ICMP sockets the tool logs code 1 as its first line; such a
// machine cannot run the echo cases.
inline bool icmpUnavailable(const ProgramReport& report) {
    return !report.logLines.empty() && report.logLines.front().find("code#1") != std::string::npos;
}

} // namespace scripted

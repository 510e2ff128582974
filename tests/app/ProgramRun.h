// Runs the whole program, its real graph and its real message loop, in a child process
// on the headless display with scripted input, and reports what a person would see
// afterwards: the log lines, the progress bar, the two edit boxes and the shell calls.
// A child process per run, because the program registers its window class and its start
// handlers once per process, as on the handheld.
#pragma once

#include "platform/display/headless/HeadlessDisplay.h"

#include <functional>
#include <string>
#include <vector>

struct ProgramReport {
    bool finished = false; // the child ran to the end and reported
    int exitCode = -1;     // what WinMain returned
    bool deliveryInertAfterwards = false;
    std::vector<std::string> logLines; // top to bottom, UTF-8, without line ends
    int progressPosition = -1;
    int progressMaximum = -1;
    std::string countText;
    std::string hostText;
    int sipPreferenceCalls = 0;
    bool sipUp = false;
    bool sipButtonShown = false;
    int fullScreenCalls = 0;
    unsigned fullScreenFlags = 0;
    bool fullScreenOnMainWindow = false;
    std::string childErrors; // anything the child wrote on standard error
};

// The script is queued on a fresh headless display before WinMain runs; its steps use
// the main window's client coordinates. The run ends when the script runs out (or a
// step closes the window). A watchdog ends a hung child.
ProgramReport runProgram(const std::function<void(HeadlessDisplay&)>& script,
                         int watchdogSeconds = 120);

// Where the child's program folder puts "PingLog.txt": the test binary's folder.
std::string programFolderPath();

// Shared pieces of the fault tests, over the program-test harness (tests/app/ProgramRun.h,
// whose control points and steps they use): how a child process that runs the program
// enters a network or a program folder of its own, and how the built program binary is
// started from a private folder with a headless script. It decides nothing about what a
// result should be; the tests do.
#pragma once

#include "tests/app/ProgramRun.h"
#include "tests/support/ReadFile.h"

#include <string>
#include <sys/types.h>
#include <vector>

// The steps the fault tests call by their plain names.
using scripted::icmpUnavailable;
using scripted::replaceCount;
using scripted::typeHost;

// Puts the text on the clipboard and pastes it into the host box with Ctrl+V: one edit
// however long the text is. Call it in the child before the program runs.
void pasteHost(HeadlessDisplay& display, const std::u16string& host);

// In the child, before the program runs: says why the set-up cannot be made here and
// ends the run at once. The parent reads the reason back with skipReason.
void refuseInChild(HeadlessDisplay& display, const std::string& reason);
std::string skipReason(const ProgramReport& report);

// A network namespace with no interface up at all: no name resolves, nothing is routed.
bool enterNetworkWithoutLoopback(std::string* whyNot);

// A fresh folder under the temporary directory, removed with the object.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct BinaryRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1; // 128 + signal when a signal ended it
    std::string errors;
};

struct BinaryOptions {
    long fileSizeLimit = 0; // RLIMIT_FSIZE in bytes, 0 for none; SIGXFSZ is ignored then
    int timeoutMs = 60000;
    // XDG_STATE_HOME, where a log goes that the program's folder refuses. Empty: a
    // folder of the run's own, removed after it, so that no run saves into a real home.
    std::string stateHome;
    uid_t user = 0; // run as this user and group (no other groups); 0 as the caller
};

// Starts the program at programPath (its folder is where it saves the log) on the
// headless display with the script text, and waits for it within the timeout. With a
// user set, a run that cannot become that user ends with exit code 126.
BinaryRun runBinary(const std::string& programPath, const std::string& script,
                    const BinaryOptions& options = {});
// Copies the built program into a folder; false when it cannot.
bool placeProgram(const std::string& folder);

// Takes the test process into a private mount namespace of its own, so that what it
// mounts is seen by it and its children only and goes away with them.
bool enterPrivateMounts(std::string* whyNot);

// readFile under the name the fault tests have used.
inline constexpr auto& readWholeFile = readFile;
void writeWholeFile(const std::string& path, const std::string& text);
// Names in a folder other than those listed.
std::vector<std::string> otherEntries(const std::string& folder,
                                      const std::vector<std::string>& known);

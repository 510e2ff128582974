// Starts a program for a test with extra environment settings and its output sent to
// files, and waits for it a bounded time. A child still running at the end of the wait,
// or when the object goes, is killed, so a hanging program fails a test instead of
// blocking it.
#pragma once

#include "tests/support/ReadFile.h"

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
  public:
    // environment: "NAME=value" settings added to (or replacing in) the test's own;
    // "NAME=" with nothing after it removes NAME. Output files may be empty (discarded).
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& stdoutPath, const std::string& stderrPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit code, 128 + signal when killed by one, or -1 when it did not end in time
    // (it is then killed).
    int waitFor(int timeoutMs);
    // Whether the child has ended, looked at without waiting and without killing it.
    bool ended();

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a program to its end (bounded) and returns its exit code as waitFor does, with
// its standard output in output.
int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               int timeoutMs, std::string& output);

// Whether a program of that name is found on PATH.
bool programOnPath(const std::string& name);

// The application's real graph built inside the test process on the headless display,
// with a fake stack whose round-trip times a test scripts one echo at a time. A run is a
// press of "Ping" handed straight to the button's event; the log is read back from the
// memo's window.
#pragma once

#include "app/Application.h"

#include <cstdint>
#include <string>
#include <vector>

// Built once per process (the window class and the start handlers are registered once,
// as on the handheld) and shared by every test of the binary.
Application& sharedGraph();

// Answers every echo at once; echo i takes times[i] ms (the last time again beyond).
class ScriptedEchoes {
  public:
    explicit ScriptedEchoes(std::vector<std::uint32_t> times);
    ~ScriptedEchoes();
    ScriptedEchoes(const ScriptedEchoes&) = delete;
    ScriptedEchoes& operator=(const ScriptedEchoes&) = delete;
    int echoesSent() const;
};

// Sets the count box and the host box, presses "Ping" and returns the log, top to bottom.
std::vector<std::string> runRequests(Application& app, const std::string& count);

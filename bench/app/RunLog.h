// The check every whole-program run passes before its time counts: the log the tool
// saved beside itself ("PingLog.txt") holds the Times and Packs lines of a complete run
// of `count` echoes to 127.0.0.1 and one reply line per echo, newest first.
#pragma once

#include <cstdint>
#include <string>

// Empty when the log shows the run; otherwise what is wrong with it.
std::string checkRunLog(const std::string& logPath, int count);

// Checks the log again until it shows the run or deadlineMicros passes (the tool writes
// it when the log gains the focus, a moment after the tap); the last complaint, or empty.
std::string awaitRunLog(const std::string& logPath, int count, std::int64_t deadlineMicros);

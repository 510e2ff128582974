// Reads the saved log line by line against the texts the tool logs; anything short of the
// whole run (an error line, a lost echo, a missing statistics line) is reported as it is.
#include "bench/app/RunLog.h"

#include "bench/net/ProcessTimer.h"

#include <fstream>
#include <regex>
#include <vector>

#include <unistd.h>

std::string checkRunLog(const std::string& logPath, int count) {
    std::ifstream in(logPath);
    if (!in) {
        return "no " + logPath;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const std::string whole = [&] {
        std::string text;
        for (const std::string& l : lines) {
            text += l + "\n";
        }
        return text;
    }();
    if (static_cast<int>(lines.size()) != count + 2) {
        return std::to_string(lines.size()) + " lines, not " + std::to_string(count + 2) + ":\n" +
               whole;
    }
    const std::string n = std::to_string(count);
    if (!std::regex_match(lines[0], std::regex(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])")) ||
        lines[1] != " Packs: sent[" + n + "] recieved[" + n + "] lost[0]") {
        return "no statistics of a complete run:\n" + whole;
    }
    const std::regex reply(R"( 127\.0\.0\.1: size=32 time=\d+)");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (!std::regex_match(lines[i], reply)) {
            return "not a reply: '" + lines[i] + "'";
        }
    }
    return {};
}

std::string awaitRunLog(const std::string& logPath, int count, std::int64_t deadlineMicros) {
    for (;;) {
        std::string why = checkRunLog(logPath, count);
        if (why.empty() || monotonicMicros() > deadlineMicros) {
            return why;
        }
        usleep(10'000);
    }
}

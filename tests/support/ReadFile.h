// A whole file's bytes for a test to look at, as they are on disk; the empty text for a
// file that cannot be read. One helper for every test folder.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

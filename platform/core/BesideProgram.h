// Where the modules the program loads live: in its own folder, where the build and the
// package both put them. Read from /proc/self/exe, so neither the working folder nor
// the environment can point the program at other code.
#pragma once

#include <filesystem>

// The file of that name in the running program's folder; the bare name when the
// program's own path cannot be read.
std::filesystem::path besideProgram(const char* file);

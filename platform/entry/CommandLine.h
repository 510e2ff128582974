// Builds the wide command line that the program's entry receives from the process's
// arguments: the arguments after the program's name, separated by one space, each one
// that holds a blank or a quote quoted so that it reads back as the same argument.
#pragma once

#include <string>

std::u16string buildCommandLine(int argc, const char* const* argv);

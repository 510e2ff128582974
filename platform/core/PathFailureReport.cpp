// reportPathFailure: the one form in which the program says on standard error that a
// file could not be written, with the path as the user knows it, not the handheld's.
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"

#include <cstdio>

void reportPathFailure(const char* what, LPCWSTR path, DWORD error) {
    std::fprintf(stderr, "tolvan: %s %s: %s\n", what, linuxPath(path).c_str(), errorText(error));
    std::fflush(stderr);
}

// Turns a Linux errno into the handheld's last-error code and records it, for the file
// calls. Only the codes that callers can tell apart are mapped; the rest become
// ERROR_GEN_FAILURE.
#pragma once

#include "platform/core/WinTypes.h"

DWORD errorFromErrno(int err);
// Sets the last error from errno and returns FALSE, for the common failure path.
BOOL failWithErrno();
// The code in words, as Linux says them, for messages on standard error.
const char* errorText(DWORD code);

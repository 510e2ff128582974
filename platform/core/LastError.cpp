// The calling thread's last-error code. Each thread sees its own, as on the handheld;
// nothing here clears it behind a caller's back.
#include "platform/core/CoreServices.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

void SetLastError(DWORD code) {
    lastError = code;
}

DWORD GetLastError() {
    return lastError;
}

// CeGenRandom: random bytes from the kernel's source (getrandom), for names and numbers
// that another process must not be able to guess. It waits only while the kernel's pool
// is not yet set up at boot, and never returns fewer bytes than asked for.
#include "platform/core/CoreServices.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <sys/random.h>

BOOL CeGenRandom(DWORD length, BYTE* buffer) {
    if (buffer == nullptr && length != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    while (done < length) {
        ssize_t n = ::getrandom(buffer + done, length - done, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return failWithErrno();
        }
        done += static_cast<DWORD>(n);
    }
    return TRUE;
}

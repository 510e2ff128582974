// GetModuleFileNameW: the running program's path from /proc/self/exe, in the handheld's
// form with backslashes, so that cutting after the last backslash gives its folder. The
// module handle is ignored: the program is the only module. A path that does not fit
// the caller's buffer is reported as such, so that no caller takes a cut path for whole.
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

// The kernel writes no path longer than a page; the bound only keeps the loop finite.
constexpr std::size_t longestLink = 1u << 20;

// The link's whole text; false when it cannot be read.
bool readProgramLink(std::string* path) {
    std::string buffer(256, '\0');
    while (buffer.size() <= longestLink) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return false;
        }
        // readlink cuts silently: only a result shorter than the buffer is known whole.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            *path = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
    errno = ENAMETOOLONG;
    return false;
}

} // namespace

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string path;
    if (!readProgramLink(&path)) {
        buffer[0] = 0;
        failWithErrno();
        return 0;
    }
    std::u16string wide = handheldPath(path.data(), path.size());
    if (wide.size() >= size) {
        // As the handheld does: the path cut to size - 1 characters and terminated, the
        // whole buffer size returned, and the last error saying the buffer was too small.
        wide.copy(buffer, size - 1);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    wide.copy(buffer, wide.size());
    buffer[wide.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}

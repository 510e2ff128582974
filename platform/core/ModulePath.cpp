// GetModuleFileNameW: the running program's path from /proc/self/exe, in the handheld's
// form with backslashes, so that cutting after the last backslash gives its folder.
// The module handle is ignored: the program is the only module.
#include "platform/core/CoreServices.h"
#include "platform/core/SystemError.h"
#include "platform/core/Utf.h"

#include <climits>
#include <string>
#include <unistd.h>

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n < 0) {
        buffer[0] = 0;
        failWithErrno();
        return 0;
    }
    std::u16string wide = utf8ToUtf16(path, static_cast<long>(n));
    for (char16_t& c : wide) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    DWORD length = wide.size() < size ? static_cast<DWORD>(wide.size()) : size - 1;
    wide.copy(buffer, length);
    buffer[length] = 0;
    SetLastError(length == wide.size() ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER);
    return length;
}

// SHGetSpecialFolderPath for the one kind of folder the program asks for: where it keeps
// what it writes for this user, the XDG state folder. The environment is read as the
// XDG rules say: a relative or empty $XDG_STATE_HOME is ignored, and so is a relative
// $HOME. Missing folders on the way are made private to the user.
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// $XDG_STATE_HOME, else $HOME/.local/state; empty when neither is an absolute path.
std::string stateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (isAbsolute(state)) {
        return state;
    }
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) {
        return std::string(home) + "/.local/state";
    }
    return {};
}

// Makes each missing folder of the path, 0700 as the XDG rules ask. A folder that is
// there already is taken as it is: it is the user's own.
bool makeFolders(const std::string& path) {
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        std::string part = path.substr(0, at);
        struct stat info;
        if (::stat(part.c_str(), &info) != 0) {
            if (errno != ENOENT || (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)) {
                return failWithErrno();
            }
        } else if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return failWithErrno();
        }
        if (at == std::string::npos) {
            return true;
        }
    }
}

} // namespace

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    if (path == nullptr || folder != CSIDL_LOCAL_APPDATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    path[0] = 0;
    std::string home = stateHome();
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    if (home.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::u16string wide = handheldPath(home.data(), home.size());
    if (wide.size() >= MAX_PATH) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (create && !makeFolders(home)) {
        return FALSE;
    }
    wide.copy(path, wide.size());
    path[wide.size()] = 0;
    return TRUE;
}

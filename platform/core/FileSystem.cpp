// Questions and changes about files by name: attributes, rename, delete and new folders. Paths are
// handheld paths turned into Linux ones. A rename that must not replace its target is
// refused by the kernel itself, so no other process can slip a file in between.
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

DWORD GetFileAttributesW(LPCWSTR path) {
    if (path == nullptr || path[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (::stat(linuxPath(path).c_str(), &info) != 0) {
        failWithErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return (info.st_mode & S_IWUSR) != 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string source = linuxPath(from);
    std::string target = linuxPath(to);
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
        return std::rename(source.c_str(), target.c_str()) == 0 ? TRUE : failWithErrno();
    }
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return TRUE;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return failWithErrno();
    }
    // The file system cannot refuse a replacement by itself: a hard link can, and the
    // old name goes once the new one stands.
    if (::link(source.c_str(), target.c_str()) != 0) {
        return failWithErrno();
    }
    return ::unlink(source.c_str()) == 0 ? TRUE : failWithErrno();
}

BOOL DeleteFileW(LPCWSTR path) {
    if (path == nullptr || path[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ::unlink(linuxPath(path).c_str()) == 0 ? TRUE : failWithErrno();
}

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
    if (path == nullptr || path[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ::mkdir(linuxPath(path).c_str(), 0700) == 0 ? TRUE : failWithErrno();
}

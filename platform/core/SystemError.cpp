// The errno to last-error table of the file calls, and the words for each code.
#include "platform/core/SystemError.h"
#include "platform/core/CoreServices.h"

#include <cerrno>

// Carries a failed call's errno to a message in two steps: errorFromErrno folds errno values into
// fewer codes, which failWithErrno stores for the thread, and errorText later turns a code into
// words. The folding loses detail, so EISDIR comes out as ERROR_ACCESS_DENIED and prints as
// "Permission denied". The two switches need to stay in step, since a code without words here
// falls to the general text.
DWORD errorFromErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
    case ENOTEMPTY:
        return ERROR_ALREADY_EXISTS;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Has to run straight after the failing call, because a close or another library call in between
// may overwrite errno.
BOOL failWithErrno() {
    SetLastError(errorFromErrno(errno));
    return FALSE;
}

const char* errorText(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS:
        return "Success";
    case ERROR_FILE_NOT_FOUND:
        return "No such file or directory";
    case ERROR_PATH_NOT_FOUND:
        return "No such folder, or the name is too long";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_INVALID_HANDLE:
        return "Bad file handle";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "Out of memory";
    case ERROR_NOT_SAME_DEVICE:
        return "Not on the same file system";
    case ERROR_WRITE_PROTECT:
        return "Read-only file system";
    // errorFromErrno yields only the second of these two codes for EEXIST and ENOTEMPTY; both
    // share one text.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "File exists";
    case ERROR_INVALID_PARAMETER:
        return "Invalid argument";
    case ERROR_DISK_FULL:
        return "No space left on device";
    case ERROR_INSUFFICIENT_BUFFER:
        return "The name does not fit its buffer";
    case ERROR_FILE_TOO_LARGE:
        return "File too large";
    default:
        return "The file system call failed";
    }
}

// CreateFileW, ReadFile, WriteFile, GetFileSize, FlushFileBuffers, SetFilePointer, SetEndOfFile and
// CloseHandle over Linux file descriptors. A handle is a numbered slot in a table of
// open files, so a stale or made-up handle is recognised and refused instead of being
// used as a descriptor. Only plain files open, and opening never waits (a FIFO is
// refused).
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Handles start well above small integers and step by 4, as the handheld's do.
constexpr std::uintptr_t firstHandle = 0x4000;

std::mutex tableLock;
std::vector<int>& table() {
    static std::vector<int>* slots = new std::vector<int>();
    return *slots;
}

HANDLE addDescriptor(int fd) {
    std::lock_guard<std::mutex> guard(tableLock);
    std::vector<int>& slots = table();
    std::size_t slot = 0;
    while (slot < slots.size() && slots[slot] >= 0) {
        ++slot;
    }
    if (slot == slots.size()) {
        slots.push_back(-1);
    }
    slots[slot] = fd;
    return reinterpret_cast<HANDLE>(firstHandle + slot * 4);
}

// The descriptor behind a handle, or -1 (last error set) when the handle is not open.
// With release the slot is freed as well.
int descriptorOf(HANDLE handle, bool release) {
    std::lock_guard<std::mutex> guard(tableLock);
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    std::vector<int>& slots = table();
    std::size_t slot = (value - firstHandle) / 4;
    if (value < firstHandle || (value - firstHandle) % 4 != 0 || slot >= slots.size() ||
        slots[slot] < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    int fd = slots[slot];
    if (release) {
        slots[slot] = -1;
    }
    return fd;
}

int openFlags(DWORD access, DWORD creation, DWORD attributes) {
    bool reading = (access & GENERIC_READ) != 0;
    bool writing = (access & GENERIC_WRITE) != 0;
    // No access at all asks about the file only: O_PATH opens it without reading it,
    // which needs no read permission and never waits on a FIFO.
    int flags = O_CLOEXEC;
    if (!reading && !writing && creation != OPEN_EXISTING) {
        return -1; // a file that is only asked about is never made
    }
    if (!reading && !writing) {
        flags |= O_PATH;
    } else {
        flags |= O_NOCTTY | O_NONBLOCK |
                 (reading && writing ? O_RDWR
                  : writing          ? O_WRONLY
                                     : O_RDONLY);
    }
    if ((attributes & FILE_FLAG_OPEN_REPARSE_POINT) != 0) {
        flags |= O_NOFOLLOW;
    }
    switch (creation) {
    case CREATE_NEW:
        // Exclusive: whatever stands under the name, a link or a FIFO included, makes
        // the call fail, and a link is never followed to a file elsewhere.
        return flags | O_CREAT | O_EXCL | O_NOFOLLOW;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return flags;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        return flags | O_TRUNC;
    default:
        return -1;
    }
}

// The permission bits of the file behind a template handle, or -1 when there is none
// or it is no plain file.
int templateMode(HANDLE templateFile) {
    if (templateFile == nullptr || templateFile == INVALID_HANDLE_VALUE) {
        return -1;
    }
    int fd = descriptorOf(templateFile, false);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<int>(info.st_mode & 0777);
}

// A new file without a template is the user's alone.
constexpr mode_t privateMode = 0600;

// The umask may have taken some of the wanted bits from a new file; they are given back,
// which only opens it as far as the bits asked for. True when the file has them all.
bool giveBackMaskedBits(int fd, mode_t wanted) {
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    return (info.st_mode & 0777) == wanted || ::fchmod(fd, wanted) == 0;
}

// A file for the handheld is a plain file: a folder, a FIFO, a device or (opened with
// FILE_FLAG_OPEN_REPARSE_POINT) a symbolic link is none.
bool isPlainFile(int fd) {
    struct stat info;
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD creation,
                   DWORD attributes, HANDLE templateFile) {
    int flags = openFlags(access, creation, attributes);
    if (path == nullptr || path[0] == 0 || flags == -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string name = linuxPath(path);
    // Only a file this call makes takes the template's bits, and it is made with them,
    // so that no one may open it who could not open the file it replaces.
    int fromTemplate = creation == CREATE_NEW ? templateMode(templateFile) : -1;
    mode_t mode = fromTemplate >= 0 ? static_cast<mode_t>(fromTemplate) : privateMode;
    int fd = ::open(name.c_str(), flags, mode);
    if (fd < 0) {
        failWithErrno();
        return INVALID_HANDLE_VALUE;
    }
    if (!isPlainFile(fd)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Opened without waiting; reads and writes of a plain file go on as usual.
    if ((flags & O_NONBLOCK) != 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (fromTemplate >= 0 && !giveBackMaskedBits(fd, mode)) {
        failWithErrno();
        ::close(fd);
        ::unlink(name.c_str());
        return INVALID_HANDLE_VALUE;
    }
    return addDescriptor(fd);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    int fd = descriptorOf(file, false);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) {
            failWithErrno();
        }
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    // A size whose low part is 0xFFFFFFFF is told from failure by the cleared last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, void*) {
    if (read != nullptr) {
        *read = 0;
    }
    int fd = descriptorOf(file, false);
    if (fd < 0) {
        return FALSE;
    }
    ssize_t n;
    do {
        n = ::read(fd, buffer, toRead);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return failWithErrno();
    }
    if (read != nullptr) {
        *read = static_cast<DWORD>(n);
    }
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, void*) {
    if (written != nullptr) {
        *written = 0;
    }
    int fd = descriptorOf(file, false);
    if (fd < 0) {
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(fd, bytes + done, toWrite - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return failWithErrno();
        }
        done += static_cast<DWORD>(n);
        if (written != nullptr) {
            *written = done;
        }
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    int fd = descriptorOf(file, false);
    if (fd < 0) {
        return FALSE;
    }
    return ::fsync(fd) == 0 ? TRUE : failWithErrno();
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    int fd = descriptorOf(file, false);
    if (fd < 0) {
        return INVALID_SET_FILE_POINTER;
    }
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                                                : SEEK_END;
    // Without a high part the distance is a signed 32-bit number; with one, the two
    // parts make one signed 64-bit number.
    std::int64_t by =
        distanceHigh == nullptr
            ? distance
            : static_cast<std::int64_t>(
                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                  static_cast<std::uint32_t>(distance));
    off_t at = ::lseek(fd, static_cast<off_t>(by), whence);
    if (at < 0) {
        failWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr) {
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(at) >> 32);
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(at);
}

BOOL SetEndOfFile(HANDLE file) {
    int fd = descriptorOf(file, false);
    struct stat info;
    if (fd < 0) {
        return FALSE;
    }
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ::fstat(fd, &info) != 0) {
        return failWithErrno();
    }
    if (at > info.st_size) {
        // A plain ftruncate would leave a hole that a later write may find no room for.
        int refused = ::posix_fallocate(fd, info.st_size, at - info.st_size);
        if (refused != 0 && refused != EOPNOTSUPP && refused != EINVAL) {
            errno = refused;
            return failWithErrno();
        }
    }
    return ::ftruncate(fd, at) == 0 ? TRUE : failWithErrno();
}

BOOL CloseHandle(HANDLE handle) {
    int fd = descriptorOf(handle, true);
    if (fd < 0) {
        return FALSE;
    }
    return ::close(fd) == 0 ? TRUE : failWithErrno();
}

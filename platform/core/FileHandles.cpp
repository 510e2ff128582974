// CreateFileW, ReadFile, WriteFile, GetFileSize and CloseHandle over Linux file
// descriptors. A handle is a numbered slot in a table of open files, so a stale or
// made-up handle is recognised and refused instead of being used as a descriptor.
#include "platform/core/CoreServices.h"
#include "platform/core/SystemError.h"
#include "platform/core/Utf.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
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

int openFlags(DWORD access, DWORD creation) {
    bool reading = (access & GENERIC_READ) != 0;
    bool writing = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
    switch (creation) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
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

} // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD creation, DWORD,
                   HANDLE) {
    int flags = openFlags(access, creation);
    if (path == nullptr || path[0] == 0 || flags == -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(linuxPath(path).c_str(), flags, 0666);
    if (fd < 0) {
        failWithErrno();
        return INVALID_HANDLE_VALUE;
    }
    // A folder opens on Linux but is no file for the handheld.
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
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

BOOL CloseHandle(HANDLE handle) {
    int fd = descriptorOf(handle, true);
    if (fd < 0) {
        return FALSE;
    }
    return ::close(fd) == 0 ? TRUE : failWithErrno();
}

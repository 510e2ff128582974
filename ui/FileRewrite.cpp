// The in-place rewrite of FileRewrite.h over the core library's file calls. The old
// bytes are first overwritten only once the file is known to be a plain file that this
// user may write and the disk has room for the new ones.
#include "ui/FileRewrite.h"

#include "platform/core/CoreServices.h"

#include <algorithm>
#include <cstdint>

FileRewrite::FileRewrite(const WString& path) : FileSink(path) {
    // Not through a link, and never waiting: the platform opens a plain file only.
    file = CreateFileW(target.chars(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        noteFailure();
    }
}

FileRewrite::~FileRewrite() {
    if (isOpen()) {
        CloseHandle(file);
    }
}

void FileRewrite::write(const char* more, DWORD count) {
    if (isOpen()) {
        bytes.append(more, count);
    }
}

bool FileRewrite::overwrite() {
    DWORD oldHigh = 0;
    const std::uint64_t oldSize = GetFileSize(file, &oldHigh) | (std::uint64_t{oldHigh} << 32);
    const auto newSize = static_cast<std::uint64_t>(bytes.size());
    LONG high = static_cast<LONG>(newSize >> 32);
    // Growing the file first claims the room for every new byte; a shorter log needs none.
    if (newSize > oldSize && ((SetFilePointer(file, static_cast<LONG>(newSize), &high,
                                              FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
                               GetLastError() != ERROR_SUCCESS) ||
                              !SetEndOfFile(file))) {
        return false;
    }
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) {
        return false;
    }
    constexpr std::size_t chunk = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const auto count = static_cast<DWORD>(std::min(chunk, bytes.size() - at));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, count, &written, nullptr) || written != count) {
            return false;
        }
    }
    return SetEndOfFile(file) && FlushFileBuffers(file);
}

bool FileRewrite::commit() {
    if (!isOpen()) {
        return false;
    }
    if (!overwrite()) {
        noteFailure();
    }
    if (!CloseHandle(file)) {
        noteFailure();
    }
    file = INVALID_HANDLE_VALUE;
    return error == ERROR_SUCCESS;
}

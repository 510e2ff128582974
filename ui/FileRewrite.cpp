// The in-place rewrite of FileRewrite.h over the core library's file calls. The file is
// emptied only once it is known to be a plain file that this user may write.
#include "ui/FileRewrite.h"

#include "platform/core/CoreServices.h"

FileRewrite::FileRewrite(const WString& path) : FileSink(path) {
    // Not through a link, and never waiting: the platform opens a plain file only.
    file = CreateFileW(target.chars(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        noteFailure();
        return;
    }
    if (!SetEndOfFile(file)) {
        noteFailure();
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
}

FileRewrite::~FileRewrite() {
    if (isOpen()) {
        CloseHandle(file);
    }
}

void FileRewrite::write(const char* bytes, DWORD count) {
    DWORD written = 0;
    if (!isOpen() || error != ERROR_SUCCESS) {
        return;
    }
    if (!WriteFile(file, bytes, count, &written, nullptr) || written != count) {
        noteFailure();
    }
}

bool FileRewrite::commit() {
    if (!isOpen()) {
        return false;
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) {
        noteFailure();
    }
    if (!CloseHandle(file)) {
        noteFailure();
    }
    file = INVALID_HANDLE_VALUE;
    return error == ERROR_SUCCESS;
}

// The file-name operations, over the core library's program-path and file calls.
// Nothing here opens a file for longer than it takes to ask for its size.
#include "ui/FileNames.h"

#include "platform/core/CoreServices.h"
#include "ui/Instance.h"

namespace {
constexpr DWORD pathCapacity = 1024;
}

WString programFolder() {
    char16_t path[pathCapacity];
    DWORD length = GetModuleFileNameW(instanceHandle(), path, pathCapacity);
    // A path that did not fit is cut somewhere inside it, and its folder would be some
    // other folder: the program's folder is then unknown.
    if (length == 0 || length >= pathCapacity) {
        return WString();
    }
    path[length] = 0;
    // Cut after the last backslash, keeping it.
    DWORD end = 0;
    for (DWORD i = 0; i < length; ++i) {
        if (path[i] == u'\\') {
            end = i + 1;
        }
    }
    path[end] = 0;
    return WString(path);
}

bool fileExists(const WString& path) {
    return GetFileAttributesW(path.chars()) != INVALID_FILE_ATTRIBUTES;
}

WString resolveFileName(const WString& name) {
    WString folder = programFolder();
    if (folder.isEmpty()) {
        return name;
    }
    WString inFolder = concat(folder, name);
    if (fileExists(inFolder)) {
        return inFolder;
    }
    return name;
}

DWORD fileSize(const WString& path) {
    HANDLE file = CreateFileW(path.chars(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        return INVALID_FILE_SIZE;
    }
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    CloseHandle(file);
    if (high != 0) {
        return INVALID_FILE_SIZE;
    }
    return size;
}

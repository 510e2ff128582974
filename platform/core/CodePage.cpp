// WideCharToMultiByte and MultiByteToWideChar over UTF-8, which serves as the ANSI code
// page. Both follow the handheld's contract: a size query with a zero buffer, and 0 with
// last error 122 when the buffer is too small. No other code page is distinguished.
#include "platform/core/CoreServices.h"
#include "platform/core/Utf.h"

#include <cstring>
#include <string>

namespace {

// A NUL-terminated text of ASCII alone that fits the buffer (the common case: a host
// name) is copied straight across. The number of bytes written with the NUL, or 0 when
// the text needs the whole conversion; the buffer may then hold a partial copy.
int copyAscii(LPCWSTR wide, LPSTR buffer, int bufferSize) {
    for (int i = 0; i < bufferSize; ++i) {
        const char16_t c = wide[i];
        if (c >= 0x80) {
            return 0;
        }
        buffer[i] = static_cast<char>(c);
        if (c == 0) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideCount, LPSTR buffer, int bufferSize,
                        LPCSTR defaultChar, BOOL* usedDefault) {
    if (wide == nullptr || bufferSize < 0 || (bufferSize > 0 && buffer == nullptr) ||
        wideCount == 0 || wideCount < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wideCount == -1 && bufferSize > 0) {
        if (int copied = copyAscii(wide, buffer, bufferSize); copied > 0) {
            if (usedDefault != nullptr) {
                *usedDefault = FALSE;
            }
            return copied;
        }
    }
    bool replaced = false;
    std::string bytes = utf16ToUtf8(wide, wideCount, defaultChar, &replaced);
    if (wideCount == -1) {
        bytes.push_back('\0');
    }
    if (usedDefault != nullptr) {
        *usedDefault = replaced ? TRUE : FALSE;
    }
    int needed = static_cast<int>(bytes.size());
    if (bufferSize == 0) {
        return needed;
    }
    if (needed > bufferSize) {
        // A caller that ignores the failure finds an empty text, not stale bytes.
        buffer[0] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return needed;
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR bytes, int byteCount, LPWSTR buffer, int bufferCount) {
    if (bytes == nullptr || bufferCount < 0 || (bufferCount > 0 && buffer == nullptr) ||
        byteCount == 0 || byteCount < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string wide = utf8ToUtf16(bytes, byteCount);
    if (byteCount == -1) {
        wide.push_back(u'\0');
    }
    int needed = static_cast<int>(wide.size());
    if (bufferCount == 0) {
        return needed;
    }
    if (needed > bufferCount) {
        buffer[0] = u'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
    return needed;
}

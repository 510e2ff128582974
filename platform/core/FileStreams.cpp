// _wfopen and fputws: C streams over plain files at Linux paths, and wide text written
// as UTF-8. The mode is checked against the short list of forms the runtime knows, so a
// stray mode character can never reach the C library with a meaning of its own.
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"
#include "platform/core/Utf.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The narrow fopen mode for a handheld mode, or an empty string when it is not one.
std::string streamMode(const char16_t* mode) {
    if (mode == nullptr || (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a')) {
        return std::string();
    }
    std::string out(1, static_cast<char>(mode[0]));
    bool binary = false;
    bool update = false;
    for (const char16_t* p = mode + 1; *p != 0; ++p) {
        if (*p == u'b' && !binary) {
            binary = true;
        } else if (*p == u'+' && !update) {
            update = true;
        } else if (*p != u't') {
            return std::string();
        }
    }
    if (update) {
        out += '+';
    }
    // Close the descriptor in any child process the program might start.
    return out + (binary ? "be" : "e");
}

// The open flags for a checked fopen mode. The open never waits, whatever is there.
int openFlags(const std::string& mode) {
    bool update = mode.find('+') != std::string::npos;
    int access = update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    int creation = mode[0] == 'w' ? O_CREAT | O_TRUNC : mode[0] == 'a' ? O_CREAT | O_APPEND : 0;
    return access | creation | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

} // namespace

std::FILE* _wfopen(const char16_t* path, const char16_t* mode) {
    std::string narrowMode = streamMode(mode);
    if (path == nullptr || path[0] == 0 || narrowMode.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int fd = ::open(linuxPath(path).c_str(), openFlags(narrowMode), 0666);
    if (fd < 0) {
        failWithErrno();
        return nullptr;
    }
    // A stream for the handheld is a plain file: a FIFO, which would have made the open
    // wait for a writer or hand the text to a stranger, a device and a folder are not.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, narrowMode.c_str());
    if (stream == nullptr) {
        failWithErrno();
        ::close(fd);
    }
    return stream;
}

int fputws(const char16_t* text, std::FILE* stream) {
    if (text == nullptr || stream == nullptr) {
        return EOF;
    }
    std::string bytes = utf16ToUtf8(text, -1, "?", nullptr);
    if (bytes.empty()) {
        return 0;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() ? 0 : EOF;
}

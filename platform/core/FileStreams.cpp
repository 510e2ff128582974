// _wfopen and fputws: C streams over UTF-8 Linux paths, and wide text written as UTF-8.
// The mode is checked against the short list of forms the runtime knows, so a stray
// mode character can never reach fopen with a meaning of its own.
#include "platform/core/CoreServices.h"
#include "platform/core/PathForms.h"
#include "platform/core/SystemError.h"
#include "platform/core/Utf.h"

#include <cerrno>
#include <string>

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

} // namespace

std::FILE* _wfopen(const char16_t* path, const char16_t* mode) {
    std::string narrowMode = streamMode(mode);
    if (path == nullptr || path[0] == 0 || narrowMode.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::FILE* stream = std::fopen(linuxPath(path).c_str(), narrowMode.c_str());
    if (stream == nullptr) {
        failWithErrno();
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

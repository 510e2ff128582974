// The write-beside-and-rename of FileReplacement.h over the core library's file calls.
// The temporary name is the target's with a random part and ".tmp" behind it; a name
// that is taken, by whatever, is passed over for another.
#include "ui/FileReplacement.h"

#include "platform/core/CoreServices.h"

namespace {

// Random names collide only when something was planted under them; past a few tries
// the folder is not one to save into.
constexpr int nameTries = 8;

// "." and sixteen hexadecimal digits from the random source, then ".tmp"; false when the
// random source fails.
bool randomSuffix(WString* suffix) {
    BYTE bytes[8];
    if (!CeGenRandom(sizeof bytes, bytes)) {
        return false;
    }
    const char16_t* digits = u"0123456789abcdef";
    char16_t text[1 + 2 * sizeof bytes + 5] = {u'.'};
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        text[1 + 2 * i] = digits[bytes[i] >> 4];
        text[2 + 2 * i] = digits[bytes[i] & 0xF];
    }
    wcscpy(text + 1 + 2 * sizeof bytes, u".tmp");
    suffix->assign(text);
    return true;
}

} // namespace

FileReplacement::FileReplacement(const WString& targetPath) : FileSink(targetPath) {
    // Asked about only, and never through a link: the target's bits are copied when it
    // is a plain file, and a link, a FIFO or a folder there gives none.
    HANDLE templateFile = CreateFileW(target.chars(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (!createBeside(templateFile)) {
        noteFailure();
    }
    if (templateFile != INVALID_HANDLE_VALUE) {
        CloseHandle(templateFile);
    }
}

FileReplacement::~FileReplacement() {
    discard();
}

bool FileReplacement::createBeside(HANDLE templateFile) {
    for (int attempt = 0; attempt < nameTries; ++attempt) {
        WString suffix;
        if (!randomSuffix(&suffix)) {
            return false;
        }
        WString candidate = concat(target, suffix);
        file = CreateFileW(candidate.chars(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, templateFile);
        if (file != INVALID_HANDLE_VALUE) {
            temporary = candidate;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

void FileReplacement::write(const char* bytes, DWORD count) {
    DWORD written = 0;
    if (!isOpen() || error != ERROR_SUCCESS) {
        return;
    }
    if (!WriteFile(file, bytes, count, &written, nullptr) || written != count) {
        noteFailure();
    }
}

bool FileReplacement::commit() {
    if (!isOpen() || error != ERROR_SUCCESS) {
        return false;
    }
    // On the disk before the rename, so that a crash cannot leave an empty log in the
    // old one's place.
    bool flushed = FlushFileBuffers(file) != FALSE;
    if (!flushed) {
        noteFailure();
    }
    bool closed = CloseHandle(file) != FALSE;
    if (!closed) {
        noteFailure();
    }
    file = INVALID_HANDLE_VALUE;
    if (!flushed || !closed ||
        !MoveFileExW(temporary.chars(), target.chars(), MOVEFILE_REPLACE_EXISTING)) {
        noteFailure();
        DeleteFileW(temporary.chars());
        temporary.assign(u"");
        return false;
    }
    temporary.assign(u"");
    return true;
}

void FileReplacement::discard() {
    if (isOpen()) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    if (!temporary.isEmpty()) {
        DeleteFileW(temporary.chars());
        temporary.assign(u"");
    }
}

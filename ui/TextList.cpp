// The whole-text and file operations of every text list: splitting a text into lines,
// joining the lines, and loading and saving a plain text file of lines (UTF-8, each
// line followed by a line feed, no header). The single-line operations belong to the
// control-specific lists.
#include "ui/TextList.h"

#include "platform/core/CoreServices.h"
#include "ui/FileNames.h"

#include <cstdio>

namespace {

// The name beside the target that a save writes first; a failed save leaves it behind
// only if even deleting it fails.
const char16_t* const kTemporarySuffix = u".tmp";

bool isDirectory(const WString& path) {
    DWORD attributes = GetFileAttributesW(path.chars());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The bytes as wide text; a text without characters gives the empty text.
WString wideFromBytes(const char* bytes) {
    int needed = MultiByteToWideChar(CP_ACP, 0, bytes, -1, nullptr, 0);
    if (needed <= 0)
        return WString();
    auto* wide = static_cast<char16_t*>(heapAllocate(sizeof(char16_t) * needed));
    int written = MultiByteToWideChar(CP_ACP, 0, bytes, -1, wide, needed);
    wide[written > 0 && written <= needed ? written - 1 : 0] = 0;
    WString text(wide);
    heapRelease(wide);
    return text;
}

} // namespace

TextList::TextList(HWND controlHandle) : control(controlHandle) {}

void TextList::addText(const WString& text) {
    const char16_t* chars = text.chars();
    std::int32_t length = text.length();
    std::int32_t lineStart = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        if (chars[i] != u'\n')
            continue;
        std::int32_t lineEnd = i;
        if (lineEnd > lineStart && chars[lineEnd - 1] == u'\r')
            --lineEnd;
        addLine(text.substring(lineStart + 1, lineEnd - lineStart));
        lineStart = i + 1;
    }
    if (lineStart < length)
        addLine(text.substring(lineStart + 1, length - lineStart));
}

WString TextList::getText() {
    WString text;
    std::int32_t n = count();
    for (std::int32_t i = 0; i < n; ++i) {
        text.append(getLine(i));
        text.append(WString(u"\r\n"));
    }
    return text;
}

bool TextList::loadable(const WString& name) {
    if (isDirectory(name))
        return false;
    std::FILE* stream = _wfopen(name.chars(), u"r");
    if (stream == nullptr)
        return false;
    std::fclose(stream);
    DWORD size = fileSize(name);
    return size != INVALID_FILE_SIZE && size <= maxLoadBytes;
}

void TextList::load(const WString& name) {
    std::FILE* stream = _wfopen(name.chars(), u"r");
    if (stream == nullptr)
        return;
    // A folder opens for reading here but holds no lines.
    DWORD size = isDirectory(name) ? INVALID_FILE_SIZE : fileSize(name);
    if (size != INVALID_FILE_SIZE && size <= maxLoadBytes) {
        auto* bytes = static_cast<char*>(heapAllocate(size + 1));
        // The file may have shrunk since its size was taken: only what was read counts.
        std::size_t got = std::fread(bytes, 1, size, stream);
        bytes[got] = 0;
        addText(wideFromBytes(bytes));
        heapRelease(bytes);
    }
    std::fclose(stream);
}

bool TextList::writeLines(const WString& path) {
    std::FILE* stream = _wfopen(path.chars(), u"w");
    if (stream == nullptr)
        return false;
    bool written = true;
    for (std::int32_t i = 0; written && i < count(); ++i)
        written = fputws(getLine(i).chars(), stream) >= 0 && fputws(u"\n", stream) >= 0;
    if (std::ferror(stream) != 0)
        written = false;
    // Buffered bytes meet a full disk only here, so the close decides too.
    if (std::fclose(stream) != 0)
        written = false;
    return written;
}

void TextList::save(const WString& name) {
    WString path = concat(programFolder(), name);
    WString temporary = concat(path, WString(kTemporarySuffix));
    // The old file is replaced in one rename, and only by a file written whole, so an
    // interrupted or failed save leaves the previous file as it was.
    if (!writeLines(temporary) ||
        !MoveFileExW(temporary.chars(), path.chars(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileW(temporary.chars());
}

// The whole-text and file operations of every text list: splitting a text into lines,
// joining the lines, and loading and saving a plain text file of lines (UTF-8, each
// line followed by a line feed, no header). A save replaces the file in one rename
// where it can, at the first place of SavePlaces.h that takes it.
// The single-line operations belong to the control-specific lists.
#include "ui/TextList.h"

#include "platform/core/CoreServices.h"
#include "ui/FileNames.h"
#include "ui/SavePlaces.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// What a save gathers before it writes, so that a long log is not held twice whole.
constexpr std::size_t writeChunk = 64 * 1024;

// The bytes as wide text; a text without characters gives the empty text.
WString wideFromBytes(const char* bytes) {
    int needed = MultiByteToWideChar(CP_ACP, 0, bytes, -1, nullptr, 0);
    if (needed <= 0) {
        return WString();
    }
    auto* wide = static_cast<char16_t*>(heapAllocate(sizeof(char16_t) * needed));
    int written = MultiByteToWideChar(CP_ACP, 0, bytes, -1, wide, needed);
    wide[written > 0 && written <= needed ? written - 1 : 0] = 0;
    WString text(wide);
    heapRelease(wide);
    return text;
}

// The line in the ANSI code page, as the runtime's fputws writes it: a character with
// no ANSI form becomes '?'.
void appendAnsi(std::string& out, const WString& line) {
    if (line.isEmpty()) {
        return;
    }
    // The ANSI page is UTF-8, at most three bytes for a UTF-16 unit: room for that lets
    // one call convert. Should a page ever need more, the size is asked for first.
    std::size_t at = out.size();
    auto room = static_cast<std::size_t>(line.length()) * 3 + 1;
    int written = 0;
    if (room <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        out.resize(at + room);
        written = WideCharToMultiByte(CP_ACP, 0, line.chars(), -1, out.data() + at,
                                      static_cast<int>(room), nullptr, nullptr);
    }
    if (written == 0) {
        int needed = WideCharToMultiByte(CP_ACP, 0, line.chars(), -1, nullptr, 0, nullptr, nullptr);
        out.resize(at + static_cast<std::size_t>(std::max(needed, 0)));
        written = needed > 1 ? WideCharToMultiByte(CP_ACP, 0, line.chars(), -1, out.data() + at,
                                                   needed, nullptr, nullptr)
                             : 0;
    }
    // Without the terminator that the conversion counts.
    out.resize(written > 0 ? at + static_cast<std::size_t>(written) - 1 : at);
}

} // namespace

TextList::TextList(HWND controlHandle) : control(controlHandle) {}

void TextList::addText(const WString& text) {
    const char16_t* chars = text.chars();
    std::int32_t length = text.length();
    std::int32_t lineStart = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        if (chars[i] != u'\n') {
            continue;
        }
        std::int32_t lineEnd = i;
        if (lineEnd > lineStart && chars[lineEnd - 1] == u'\r') {
            --lineEnd;
        }
        addLine(text.substring(lineStart + 1, lineEnd - lineStart));
        lineStart = i + 1;
    }
    if (lineStart < length) {
        addLine(text.substring(lineStart + 1, length - lineStart));
    }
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
    std::FILE* stream = _wfopen(name.chars(), u"r");
    if (stream == nullptr) {
        return false;
    }
    std::fclose(stream);
    DWORD size = fileSize(name);
    return size != INVALID_FILE_SIZE && size <= maxLoadBytes;
}

void TextList::load(const WString& name) {
    std::FILE* stream = _wfopen(name.chars(), u"r");
    if (stream == nullptr) {
        return;
    }
    DWORD size = fileSize(name);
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

void TextList::save(const WString& name) {
    WString folder = programFolder();
    // Without the program's folder there is no first place, and a later one would be
    // taken for a folder that may be there after all.
    if (folder.isEmpty()) {
        reportSaveFailures({{name, ERROR_PATH_NOT_FOUND}});
        return;
    }
    saveInto(folder, name);
}

void TextList::saveInto(const WString& folder, const WString& name) {
    // Written whole under a name of its own and renamed over the old file in one step,
    // so that a failed save leaves the previous file as it was; only where the folder
    // allows no new file is the old one rewritten, or the state folder used.
    std::vector<SaveFailure> failures;
    std::unique_ptr<FileSink> file = openSavePlace(folder, name, &failures);
    if (file != nullptr) {
        writeLines(*file);
        if (file->commit()) {
            return;
        }
        failures.push_back({file->path(), file->failure()});
    }
    reportSaveFailures(failures);
}

void TextList::writeLines(FileSink& file) {
    std::string bytes;
    // Reading the lines changes none of them, so the count is asked for once.
    const std::int32_t lines = count();
    for (std::int32_t i = 0; i < lines; ++i) {
        appendAnsi(bytes, getLine(i));
        bytes += '\n';
        if (bytes.size() >= writeChunk) {
            file.write(bytes.data(), static_cast<DWORD>(bytes.size()));
            bytes.clear();
        }
    }
    file.write(bytes.data(), static_cast<DWORD>(bytes.size()));
}

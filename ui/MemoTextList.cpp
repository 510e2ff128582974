// Line access to a multi-line "EDIT" control: the line messages find where a line
// starts and how long it is, and every change is a selection replaced in place, so the
// control keeps its caret and scrolling rules. Splitting, joining and files are the
// base's.
#include "ui/MemoTextList.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

#include <algorithm>
#include <vector>

namespace {
// EM_GETLINE is told its room in the buffer's first 16-bit word, so it can copy at most
// this many characters of a line.
constexpr LRESULT mostCopiedByGetLine = 0xFFFF;
// The line buffer is kept between lines up to this many characters; a longer line's
// buffer goes when it has been added.
constexpr std::size_t keptLineBuffer = 4096;
} // namespace

MemoTextList::MemoTextList(HWND controlHandle) : TextList(controlHandle) {}

LRESULT MemoTextList::send(UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(control, msg, wParam, lParam);
}

void MemoTextList::replaceRange(LRESULT start, LRESULT end, const char16_t* text) {
    send(EM_SETSEL, static_cast<WPARAM>(start), end);
    send(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

const WString& MemoTextList::getLine(std::int32_t i) {
    // -1 would name the caret's line; a line that does not exist is the empty text.
    LRESULT start = i < 0 ? -1 : send(EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    LRESULT length = start < 0 ? 0 : send(EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    if (length <= 0) {
        currentLine.assign(u"");
        return currentLine;
    }
    // The buffer is sized from the line's own length, so no line is ever cut short.
    std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1);
    LRESULT n;
    if (length <= mostCopiedByGetLine) {
        buffer[0] = static_cast<char16_t>(length);
        n = send(EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
    } else {
        n = copyFromWholeText(start, length, buffer.data());
    }
    buffer[static_cast<std::size_t>(std::clamp<LRESULT>(n, 0, length))] = 0;
    currentLine.assign(buffer.data());
    return currentLine;
}

LRESULT MemoTextList::copyFromWholeText(LRESULT start, LRESULT length, char16_t* out) {
    // A line too long for EM_GETLINE's 16-bit room is cut out of the control's whole text.
    int total = GetWindowTextLengthW(control);
    std::vector<char16_t> text(static_cast<std::size_t>(total) + 1);
    int got = GetWindowTextW(control, text.data(), total + 1);
    if (got <= start) {
        return 0;
    }
    LRESULT n = std::min<LRESULT>(got - start, length);
    std::copy_n(text.data() + start, n, out);
    return n;
}

void MemoTextList::addLine(const WString& s) {
    insertAt(count(), s);
}

void MemoTextList::insertLine(std::int32_t i, const WString& s) {
    // Outside 0 .. count() the line messages would name the caret's line (-1) or
    // nothing at all; the nearest end of the list is meant.
    if (i < 0) {
        i = 0;
    } else if (i > 0 && i > count()) {
        i = count();
    }
    insertAt(i, s);
}

void MemoTextList::insertAt(std::int32_t i, const WString& s) {
    // The first line starts the text, so a log that grows at the top asks nothing.
    LRESULT p = i == 0 ? 0 : send(EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    if (p < 0) {
        // Line i does not exist: insert at the end of line i - 1, the text's end.
        LRESULT q = send(EM_LINEINDEX, static_cast<WPARAM>(i - 1), 0);
        p = q + send(EM_LINELENGTH, static_cast<WPARAM>(q), 0);
    }
    lineAndBreak.assign(s.chars(), static_cast<std::size_t>(s.length()));
    lineAndBreak.append(u"\r\n");
    replaceRange(p, p, lineAndBreak.c_str());
    if (lineAndBreak.capacity() > keptLineBuffer) {
        std::u16string().swap(lineAndBreak);
    }
}

void MemoTextList::deleteLine(std::int32_t i) {
    // -1 would name the caret's line.
    if (i < 0) {
        return;
    }
    LRESULT start = send(EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    if (start < 0) {
        return;
    }
    LRESULT end = send(EM_LINEINDEX, static_cast<WPARAM>(i + 1), 0);
    // The last line loses only its characters.
    if (end < 0) {
        end = start + send(EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    }
    replaceRange(start, end, u"");
}

void MemoTextList::clear() {
    SetWindowTextW(control, u"");
}

std::int32_t MemoTextList::count() {
    auto n = static_cast<std::int32_t>(send(EM_GETLINECOUNT, 0, 0));
    LRESULT lastStart = send(EM_LINEINDEX, static_cast<WPARAM>(n - 1), 0);
    if (send(EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0) {
        return n - 1;
    }
    return n;
}

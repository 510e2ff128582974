// Line access to a multi-line "EDIT" control: the line messages find where a line
// starts and how long it is, and every change is a selection replaced in place, so the
// control keeps its caret and scrolling rules. Splitting, joining and files are the
// base's.
#include "ui/MemoTextList.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

namespace {
constexpr int kLineCapacity = 4096;
}

MemoTextList::MemoTextList(HWND controlHandle) : TextList(controlHandle) {}

LRESULT MemoTextList::send(UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(control, msg, wParam, lParam);
}

void MemoTextList::replaceRange(LRESULT start, LRESULT end, const WString& text) {
    send(EM_SETSEL, static_cast<WPARAM>(start), end);
    send(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.chars()));
}

const WString& MemoTextList::getLine(std::int32_t i) {
    char16_t buffer[kLineCapacity];
    // The first word tells the control how many characters it may copy, leaving room
    // for the terminator.
    buffer[0] = kLineCapacity - 1;
    LRESULT n = send(EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    if (n < 0)
        n = 0;
    if (n > kLineCapacity - 1)
        n = kLineCapacity - 1;
    buffer[n] = 0;
    currentLine.assign(buffer);
    return currentLine;
}

void MemoTextList::addLine(const WString& s) {
    insertAt(count(), s);
}

void MemoTextList::insertLine(std::int32_t i, const WString& s) {
    // Outside 0 .. count() the line messages would name the caret's line (-1) or
    // nothing at all; the nearest end of the list is meant.
    if (i < 0)
        i = 0;
    else if (i > 0 && i > count())
        i = count();
    insertAt(i, s);
}

void MemoTextList::insertAt(std::int32_t i, const WString& s) {
    LRESULT p = send(EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    if (p < 0) {
        // Line i does not exist: insert at the end of line i - 1, the text's end.
        LRESULT q = send(EM_LINEINDEX, static_cast<WPARAM>(i - 1), 0);
        p = q + send(EM_LINELENGTH, static_cast<WPARAM>(q), 0);
    }
    replaceRange(p, p, concat(s, WString(u"\r\n")));
}

void MemoTextList::deleteLine(std::int32_t i) {
    // -1 would name the caret's line.
    if (i < 0)
        return;
    LRESULT start = send(EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    if (start < 0)
        return;
    LRESULT end = send(EM_LINEINDEX, static_cast<WPARAM>(i + 1), 0);
    // The last line loses only its characters.
    if (end < 0)
        end = start + send(EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    replaceRange(start, end, WString());
}

void MemoTextList::clear() {
    SetWindowTextW(control, u"");
}

std::int32_t MemoTextList::count() {
    auto n = static_cast<std::int32_t>(send(EM_GETLINECOUNT, 0, 0));
    LRESULT lastStart = send(EM_LINEINDEX, static_cast<WPARAM>(n - 1), 0);
    if (send(EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0)
        return n - 1;
    return n;
}

// Line access to a "LISTBOX" control. An item is read into a buffer sized from its
// length, because the list box copies the whole item whatever room it is given.
#include "ui/ListBoxTextList.h"

#include "platform/controls/CommonControls.h"
#include "platform/core/CoreServices.h"
#include "platform/window/WindowServices.h"

namespace {
constexpr LRESULT lineCapacity = 4096;
}

ListBoxTextList::ListBoxTextList(HWND controlHandle) : TextList(controlHandle) {}

LRESULT ListBoxTextList::send(UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(control, msg, wParam, lParam);
}

// The reference is to currentLine, which the next call overwrites, so a caller that needs two
// lines at once must copy the first.
const WString& ListBoxTextList::getLine(std::int32_t i) {
    LRESULT length = send(LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_GETTEXTLEN answers LB_ERR, which is -1, when item i does not exist; such a line reads as
    // empty text.
    if (length < 0) {
        currentLine.assign(u"");
        return currentLine;
    }
    // Counted in characters, with one more for the terminator: a length of 10 gives 4096, a length
    // of 5000 gives 5001.
    LRESULT capacity = length + 1 > lineCapacity ? length + 1 : lineCapacity;
    auto* buffer = static_cast<char16_t*>(heapAllocate(sizeof(char16_t) * capacity));
    LRESULT n = send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    // After LB_ERR the terminator goes to position 0, so the line becomes empty.
    buffer[n >= 0 && n < capacity ? n : 0] = 0;
    currentLine.assign(buffer);
    heapRelease(buffer);
    return currentLine;
}

void ListBoxTextList::addLine(const WString& s) {
    send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.chars()));
}

void ListBoxTextList::insertLine(std::int32_t i, const WString& s) {
    // LB_INSERTSTRING takes an i of -1 as the end of the list.
    send(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.chars()));
}

void ListBoxTextList::deleteLine(std::int32_t i) {
    send(LB_DELETESTRING, static_cast<WPARAM>(i), 0);
}

void ListBoxTextList::clear() {
    send(LB_RESETCONTENT, 0, 0);
}

std::int32_t ListBoxTextList::count() {
    return static_cast<std::int32_t>(send(LB_GETCOUNT, 0, 0));
}

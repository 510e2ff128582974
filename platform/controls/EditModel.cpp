// A CR LF pair is one step for the caret and for Backspace and Delete, so the caret can
// never stand between the two characters of a line end.
#include "platform/controls/EditModel.h"

#include <algorithm>

void EditModel::setLimit(std::size_t limit) {
    maxLength = (limit == 0 || limit > defaultLimit) ? defaultLimit : limit;
}

void EditModel::setText(const char16_t* text, std::size_t count) {
    content.replace(0, content.size(), text, text ? count : 0);
    caretAt = anchorAt = 0;
}

std::size_t EditModel::clamp(std::ptrdiff_t position) const {
    if (position < 0)
        return 0;
    std::size_t p = std::min(static_cast<std::size_t>(position), content.size());
    if (p > 0 && p < content.size() && content.at(p - 1) == u'\r' && content.at(p) == u'\n')
        --p;
    return p;
}

void EditModel::select(std::ptrdiff_t anchor, std::ptrdiff_t caret) {
    if (anchor < 0) { // removes the selection and leaves the caret where it is
        anchorAt = caretAt;
        return;
    }
    anchorAt = clamp(anchor);
    caretAt = clamp(caret < 0 ? static_cast<std::ptrdiff_t>(content.size()) : caret);
}

void EditModel::moveCaret(std::size_t position, bool extend) {
    caretAt = clamp(static_cast<std::ptrdiff_t>(position));
    if (!extend)
        anchorAt = caretAt;
}

bool EditModel::replaceSelection(const char16_t* text, std::size_t count) {
    if (!text)
        count = 0;
    if (!multiline) {
        const char16_t* end =
            std::find_if(text, text + count, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        count = static_cast<std::size_t>(end - text);
    }
    std::size_t from = selectionStart(), to = selectionEnd();
    std::size_t kept = content.size() - (to - from);
    std::size_t room = kept < maxLength ? maxLength - kept : 0;
    count = std::min(count, room);
    if (from == to && count == 0)
        return false;
    content.replace(from, to, text, count);
    caretAt = anchorAt = clamp(static_cast<std::ptrdiff_t>(from + count));
    return true;
}

std::size_t EditModel::previousPosition(std::size_t from) const {
    if (from == 0)
        return 0;
    if (from >= 2 && content.at(from - 1) == u'\n' && content.at(from - 2) == u'\r')
        return from - 2;
    return from - 1;
}

std::size_t EditModel::nextPosition(std::size_t from) const {
    if (from >= content.size())
        return content.size();
    if (from + 1 < content.size() && content.at(from) == u'\r' && content.at(from + 1) == u'\n')
        return from + 2;
    return from + 1;
}

std::size_t EditModel::lineHome(std::size_t from) const {
    return content.lineStart(content.lineOf(from));
}

std::size_t EditModel::lineEnd(std::size_t from) const {
    return content.lineEnd(content.lineOf(from));
}

bool EditModel::deleteBackward() {
    if (!hasSelection())
        anchorAt = previousPosition(caretAt);
    return replaceSelection(u"", 0);
}

bool EditModel::deleteForward() {
    if (!hasSelection())
        anchorAt = nextPosition(caretAt);
    return replaceSelection(u"", 0);
}

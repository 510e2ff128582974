// In a multi-line edit a CR LF pair is one step for the caret and for Backspace and
// Delete, so the caret can never stand between the two characters of a line end. A
// single-line edit has no line ends: a CR or LF that a program put in is a character
// like any other, shown and stepped over one at a time, and the text stays one line.
#include "platform/controls/EditModel.h"

#include "platform/controls/EditWords.h"

#include <algorithm>

bool EditModel::insideLineEnd(std::size_t position) const {
    return multiline && position > 0 && position < content.size() &&
           content.at(position - 1) == u'\r' && content.at(position) == u'\n';
}

void EditModel::setLimit(std::size_t limit) {
    maxLength = (limit == 0 || limit > defaultLimit) ? defaultLimit : limit;
}

void EditModel::setText(const char16_t* text, std::size_t count) {
    content.replace(0, content.size(), text, text ? count : 0);
    caretAt = anchorAt = 0;
    undoStep.clear();
}

std::size_t EditModel::clamp(std::ptrdiff_t position) const {
    if (position < 0) {
        return 0;
    }
    std::size_t p = std::min(static_cast<std::size_t>(position), content.size());
    return insideLineEnd(p) ? p - 1 : p;
}

void EditModel::select(std::ptrdiff_t anchor, std::ptrdiff_t caret) {
    undoStep.close();
    if (anchor < 0) { // removes the selection and leaves the caret where it is
        anchorAt = caretAt;
        return;
    }
    anchorAt = clamp(anchor);
    caretAt = clamp(caret < 0 ? static_cast<std::ptrdiff_t>(content.size()) : caret);
}

void EditModel::moveCaret(std::size_t position, bool extend) {
    undoStep.close();
    caretAt = clamp(static_cast<std::ptrdiff_t>(position));
    if (!extend) {
        anchorAt = caretAt;
    }
}

bool EditModel::replaceSelection(const char16_t* text, std::size_t count, EditKind kind) {
    if (!text) {
        count = 0;
    }
    if (!multiline) {
        const char16_t* end =
            std::find_if(text, text + count, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        count = static_cast<std::size_t>(end - text);
    }
    std::size_t from = selectionStart(), to = selectionEnd();
    std::size_t kept = content.size() - (to - from);
    std::size_t room = kept < maxLength ? maxLength - kept : 0;
    count = std::min(count, room);
    if (from == to && count == 0) {
        return false;
    }
    undoStep.record(from, content.slice(from, to), count, kind);
    content.replace(from, to, text, count);
    caretAt = anchorAt = clamp(static_cast<std::ptrdiff_t>(from + count));
    return true;
}

std::size_t EditModel::previousPosition(std::size_t from) const {
    if (from == 0) {
        return 0;
    }
    return insideLineEnd(from - 1) ? from - 2 : from - 1;
}

std::size_t EditModel::nextPosition(std::size_t from) const {
    if (from >= content.size()) {
        return content.size();
    }
    return insideLineEnd(from + 1) ? from + 2 : from + 1;
}

std::size_t EditModel::lineHome(std::size_t from) const {
    return content.lineStart(content.lineOf(from));
}

std::size_t EditModel::lineEnd(std::size_t from) const {
    return content.lineEnd(content.lineOf(from));
}

bool EditModel::deleteBackward() {
    if (hasSelection()) {
        return replaceSelection(u"", 0);
    }
    anchorAt = previousPosition(caretAt);
    return replaceSelection(u"", 0, EditKind::EraseBack);
}

bool EditModel::deleteForward() {
    if (hasSelection()) {
        return replaceSelection(u"", 0);
    }
    anchorAt = nextPosition(caretAt);
    return replaceSelection(u"", 0, EditKind::EraseForward);
}

bool EditModel::deleteWordBackward() {
    if (!hasSelection()) {
        anchorAt = wordLeftOf(caretAt);
    }
    return replaceSelection(u"", 0);
}

std::size_t EditModel::wordLeftOf(std::size_t from) const {
    return clamp(static_cast<std::ptrdiff_t>(wordLeft(content, multiline, from)));
}

std::size_t EditModel::wordRightOf(std::size_t from) const {
    return clamp(static_cast<std::ptrdiff_t>(wordRight(content, multiline, from)));
}

void EditModel::selectWordAt(std::size_t position) {
    auto [start, end] = wordAt(content, multiline, position);
    select(static_cast<std::ptrdiff_t>(start), static_cast<std::ptrdiff_t>(end));
}

bool EditModel::undo() {
    if (!undoStep.canUndo()) {
        return false;
    }
    EditUndo::Step step = undoStep.last();
    // Every change since the step was taken was recorded or emptied it, so the step
    // still fits the text; the clamp only keeps a broken promise harmless.
    std::size_t at = std::min(step.at, content.size());
    std::size_t end = std::min(at + step.inserted, content.size());
    std::u16string inserted = content.slice(at, end);
    content.replace(at, end, step.removed.data(), step.removed.size());
    undoStep.record(at, inserted, step.removed.size(), EditKind::Other);
    anchorAt = clamp(static_cast<std::ptrdiff_t>(at));
    caretAt = clamp(static_cast<std::ptrdiff_t>(at + step.removed.size()));
    return true;
}

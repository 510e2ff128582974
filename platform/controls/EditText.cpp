// Keeps the line index in step with every replacement, and notes the lines each one
// touches.
#include "platform/controls/EditText.h"

#include <algorithm>

std::size_t EditText::lineLength(std::size_t line) const {
    std::size_t start = lineStart(line);
    if (line + 1 < lineCount()) {
        return lineStart(line + 1) - 2 - start;
    }
    return size() - start;
}

void EditText::replace(std::size_t from, std::size_t to, const char16_t* text, std::size_t count) {
    noteChange(from, to);
    if (!breaksLines) {
        chars.replace(from, to, text, count);
        return;
    }
    lines.beforeReplace(from, to, size());
    chars.replace(from, to, text, count);
    lines.afterReplace(chars, from, text, count);
}

void EditText::noteChange(std::size_t from, std::size_t to) {
    // The line holding `from` changes, whether a new LF pairs with a CR before it or an
    // old pair around it breaks; so does the line after a CR LF that ends at `to`, which
    // may join it.
    std::size_t head = lineOf(from);
    std::size_t last = lineOf(std::min(to + 1, size()));
    std::size_t tail = lineCount() - 1 - last;
    if (!pending.any) {
        pending = {true, head, tail};
    } else {
        pending = {true, std::min(pending.head, head), std::min(pending.tail, tail)};
    }
}

EditText::LineChange EditText::takeLineChange() {
    LineChange taken = pending;
    pending = LineChange{};
    return taken;
}

std::u16string EditText::slice(std::size_t from, std::size_t to) const {
    std::u16string out(to - from, u'\0');
    if (to > from) {
        chars.copy(from, to - from, out.data());
    }
    return out;
}

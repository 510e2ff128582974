// Keeps the line index in step with every replacement.
#include "platform/controls/EditText.h"

std::size_t EditText::lineLength(std::size_t line) const {
    std::size_t start = lineStart(line);
    if (line + 1 < lineCount())
        return lineStart(line + 1) - 2 - start;
    return size() - start;
}

void EditText::replace(std::size_t from, std::size_t to, const char16_t* text, std::size_t count) {
    lines.beforeReplace(from, to, size());
    chars.replace(from, to, text, count);
    lines.afterReplace(chars, from, count);
}

std::u16string EditText::slice(std::size_t from, std::size_t to) const {
    std::u16string out(to - from, u'\0');
    if (to > from)
        chars.copy(from, to - from, out.data());
    return out;
}

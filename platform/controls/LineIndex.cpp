// A line starts after each CR LF pair. A replacement of [from, to) can only make or
// break pairs whose CR lies in [from - 1, to), so only starts in [from + 1, to + 1]
// change; later ones keep their distance from the end.
#include "platform/controls/LineIndex.h"

#include <algorithm>

std::size_t LineIndex::start(std::size_t line, std::size_t textLength) const {
    if (line < before.size())
        return before[line];
    return textLength - after[after.size() - 1 - (line - before.size())];
}

std::size_t LineIndex::lineOf(std::size_t index, std::size_t textLength) const {
    if (after.empty() || textLength - after.back() > index) {
        auto it = std::upper_bound(before.begin(), before.end(), index);
        return static_cast<std::size_t>(it - before.begin()) - 1;
    }
    // The distances grow from front to back, so the starts at or before index are
    // those whose distance is at least textLength - index: a tail of the vector.
    auto it = std::lower_bound(after.begin(), after.end(), textLength - index);
    std::size_t startsUpToIndex = static_cast<std::size_t>(after.end() - it);
    return before.size() + startsUpToIndex - 1;
}

void LineIndex::moveSplit(std::size_t position, std::size_t textLength) {
    while (before.size() > 1 && before.back() > position) {
        after.push_back(textLength - before.back());
        before.pop_back();
    }
    while (!after.empty() && textLength - after.back() <= position) {
        before.push_back(textLength - after.back());
        after.pop_back();
    }
}

void LineIndex::beforeReplace(std::size_t from, std::size_t to, std::size_t textLength) {
    moveSplit(from, textLength);
    while (!after.empty() && textLength - after.back() <= to + 1)
        after.pop_back();
}

void LineIndex::afterReplace(const GapText& text, std::size_t from, std::size_t count) {
    std::size_t length = text.size();
    // A new pair has its CR at from - 1 (before the new characters) up to the last new
    // character; a CR at from + count is an old one whose pair was never forgotten.
    for (std::size_t i = from > 0 ? from - 1 : 0; i + 1 <= from + count && i + 1 < length; ++i) {
        if (text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            before.push_back(i + 2);
    }
}

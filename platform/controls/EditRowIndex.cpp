// A line's first row is stored as itself before the split and as its distance from the
// total after it; a replacement at the split changes the total and leaves every stored
// distance right.
#include "platform/controls/EditRowIndex.h"

#include <algorithm>

std::size_t EditRowIndex::firstRow(std::size_t line) const {
    if (line < before.size())
        return before[line];
    std::size_t k = line - before.size();
    if (k >= after.size())
        return total;
    return total - after[after.size() - 1 - k];
}

std::size_t EditRowIndex::lineOfRow(std::size_t row) const {
    if (after.empty() || total - after.back() > row) {
        auto it = std::upper_bound(before.begin(), before.end(), row);
        return static_cast<std::size_t>(it - before.begin()) - 1;
    }
    // The distances grow from front to back, so the lines starting at or before row are
    // those whose distance is at least total - row: a tail of the vector.
    auto it = std::lower_bound(after.begin(), after.end(), total - row);
    std::size_t startsUpToRow = static_cast<std::size_t>(after.end() - it);
    return before.size() + startsUpToRow - 1;
}

void EditRowIndex::moveSplit(std::size_t line) {
    while (before.size() > line) {
        after.push_back(total - before.back());
        before.pop_back();
    }
    while (before.size() < line && !after.empty()) {
        before.push_back(total - after.back());
        after.pop_back();
    }
}

void EditRowIndex::replace(std::size_t from, std::size_t removed,
                           const std::vector<std::size_t>& rows) {
    moveSplit(from);
    removed = std::min(removed, after.size());
    std::size_t start = firstRow(from);
    std::size_t end = firstRow(from + removed);
    after.resize(after.size() - removed);
    total -= end - start;
    for (std::size_t n : rows) {
        before.push_back(start);
        start += n;
        total += n;
    }
}

void EditRowIndex::clear() {
    before.clear();
    after.clear();
    total = 0;
}

// Lookups search the half that holds the answer; moving the split moves the starts
// between the halves one by one, so an edit next to the last one moves almost none.
#include "platform/controls/EditSplitStarts.h"

#include <algorithm>

std::size_t EditSplitStarts::at(std::size_t k, std::size_t total) const {
    if (k < before.size()) {
        return before[k];
    }
    return total - after[after.size() - 1 - (k - before.size())];
}

std::size_t EditSplitStarts::lastAtOrBefore(std::size_t value, std::size_t total) const {
    if (after.empty() || total - after.back() > value) {
        auto it = std::upper_bound(before.begin(), before.end(), value);
        return static_cast<std::size_t>(it - before.begin()) - 1;
    }
    // The distances grow from front to back, so the starts at or before value are those
    // whose distance is at least total - value: a tail of the vector.
    auto it = std::lower_bound(after.begin(), after.end(), total - value);
    std::size_t startsUpToValue = static_cast<std::size_t>(after.end() - it);
    return before.size() + startsUpToValue - 1;
}

void EditSplitStarts::splitBefore(std::size_t k, std::size_t total) {
    while (before.size() > k) {
        after.push_back(total - before.back());
        before.pop_back();
    }
    while (before.size() < k && !after.empty()) {
        before.push_back(total - after.back());
        after.pop_back();
    }
}

void EditSplitStarts::dropAfterSplit(std::size_t count) {
    after.resize(after.size() - std::min(count, after.size()));
}

void EditSplitStarts::dropAfterSplitUpTo(std::size_t value, std::size_t total) {
    while (!after.empty() && total - after.back() <= value) {
        after.pop_back();
    }
}

void EditSplitStarts::clear() {
    before.clear();
    after.clear();
}

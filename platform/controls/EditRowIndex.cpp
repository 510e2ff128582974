// The lines after a replacement keep their distance from the total, so only the
// total and the replaced lines' entries change.
#include "platform/controls/EditRowIndex.h"

#include <algorithm>

void EditRowIndex::replace(std::size_t from, std::size_t removed,
                           const std::vector<std::size_t>& rows) {
    from = std::min(from, firstRows.size());
    removed = std::min(removed, firstRows.size() - from);
    firstRows.splitBefore(from, total);
    std::size_t start = firstRow(from);
    total -= firstRow(from + removed) - start;
    firstRows.dropAfterSplit(removed);
    for (std::size_t n : rows) {
        firstRows.addAtSplit(start);
        start += n;
        total += n;
    }
}

void EditRowIndex::clear() {
    firstRows.clear();
    total = 0;
}

// The first display row of every CR LF line of a word-wrapping edit, and the total, so
// that the row of a line and the line of a row answer in logarithmic time. The first
// rows are kept split around the last replacement (EditSplitStarts), so a log that
// always inserts at one place costs only its new lines. Knows nothing of text or
// fonts: callers hand in each line's row count.
#pragma once

#include "platform/controls/EditSplitStarts.h"

#include <cstddef>
#include <vector>

class EditRowIndex {
  public:
    std::size_t lineCount() const { return firstRows.size(); }
    std::size_t rowCount() const { return total; }
    // The first row of line `line` (line <= lineCount(); lineCount() gives rowCount()).
    std::size_t firstRow(std::size_t line) const {
        return line < firstRows.size() ? firstRows.at(line, total) : total;
    }
    std::size_t rowsOf(std::size_t line) const { return firstRow(line + 1) - firstRow(line); }
    // The line that holds row `row` (row < rowCount()).
    std::size_t lineOfRow(std::size_t row) const { return firstRows.lastAtOrBefore(row, total); }
    // Lines [from, from + removed) give way to lines with the given row counts (each at
    // least one), in their place.
    void replace(std::size_t from, std::size_t removed, const std::vector<std::size_t>& rows);
    void clear();

  private:
    EditSplitStarts firstRows;
    std::size_t total = 0;
};

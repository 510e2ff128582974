// An ascending list of starts (of lines, or of rows) kept in two halves around the place
// of the last edit: those before it as themselves, those after it as their distance
// from the total, so that an edit that changes the total leaves every stored value
// right and costs only the starts it adds or removes. LineIndex and EditRowIndex keep
// theirs in one of these.
#pragma once

#include <cstddef>
#include <vector>

class EditSplitStarts {
  public:
    std::size_t size() const { return before.size() + after.size(); }
    std::size_t splitAt() const { return before.size(); }
    // Start k (k < size()), for a list whose starts all lie within total.
    std::size_t at(std::size_t k, std::size_t total) const;
    // The index of the last start at or before value; the first start must be one.
    std::size_t lastAtOrBefore(std::size_t value, std::size_t total) const;
    // Moves the split so that the first k starts (at most size()) lie before it.
    void splitBefore(std::size_t k, std::size_t total);
    // Adds a start at the split; it must not be less than those before it.
    void addAtSplit(std::size_t start) { before.push_back(start); }
    // Removes the starts just after the split: `count` of them, or those up to value.
    void dropAfterSplit(std::size_t count);
    void dropAfterSplitUpTo(std::size_t value, std::size_t total);
    void clear();

  private:
    std::vector<std::size_t> before; // ascending
    std::vector<std::size_t> after;  // total - start, ascending: back() is nearest the split
};

// The prefix widths of the pieces of long runs, kept by the pieces' text. A long line is
// measured piece by piece; after an edit only the pieces it touched are laid out again,
// the others' widths are found here. Bounded by the bytes it holds, least recently used
// out first.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PieceWidthCache {
  public:
    explicit PieceWidthCache(std::size_t byteBudget) : budget(byteBudget) {}

    // The widths kept for a piece's text, or nullptr. Valid until the next put.
    const std::vector<int>* find(const std::string& text);
    // Keeps the widths of a piece not kept yet, dropping the oldest others until they
    // fit (a piece is far smaller than the budget), and gives them back.
    const std::vector<int>& put(const std::string& text, std::vector<int> widths);
    std::size_t bytes() const { return heldBytes; }

  private:
    struct Entry {
        std::string text;
        std::vector<int> widths;
        std::size_t cost;
    };

    std::size_t budget;
    std::size_t heldBytes = 0;
    std::list<Entry> entries; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index;
};

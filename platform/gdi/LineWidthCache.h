// The widths of whole lines of one font, kept by the lines' UTF-16 text. Controls measure
// the same short lines again and again (a log wraps each new line, then finds its rows
// again for every paint), and a width found here costs no conversion to UTF-8 and no
// layout. Bounded by the bytes it holds, least recently used out first.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

class LineWidthCache {
  public:
    explicit LineWidthCache(std::size_t byteBudget) : budget(byteBudget) {}

    // The width kept for a line's text, or nullptr. Valid until the next put.
    const int* find(std::u16string_view text);
    // Keeps the width of a line not kept yet, dropping the oldest others until it fits
    // (a line is far smaller than the budget).
    void put(std::u16string_view text, int width);
    std::size_t bytes() const { return heldBytes; }
    std::size_t size() const { return entries.size(); }

  private:
    struct Entry {
        std::u16string text;
        int width;
        std::size_t cost;
    };

    std::size_t budget;
    std::size_t heldBytes = 0;
    std::list<Entry> entries; // most recently used first
    std::unordered_map<std::u16string_view, std::list<Entry>::iterator> index;
};

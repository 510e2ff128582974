// Values kept by a text key, bounded by the bytes they hold, least recently used out
// first: a list in order of use with a hash index over it, keyed by views of the entries'
// own text, so a key is held once and a lookup copies nothing. A font keeps the widths of
// whole lines and the prefix widths of long runs' pieces this way.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The heap bytes a kept value holds beyond its entry.
inline std::size_t heldBytesOf(int) {
    return 0;
}
inline std::size_t heldBytesOf(const std::vector<int>& widths) {
    return widths.size() * sizeof(int);
}

template <class Char, class Value>
class TextKeyedCache {
  public:
    using Text = std::basic_string_view<Char>;

    explicit TextKeyedCache(std::size_t byteBudget) : budget(byteBudget) {}

    // The value kept for a text, or nullptr. Valid until the next put.
    const Value* find(Text text) {
        auto found = index.find(text);
        if (found == index.end()) {
            return nullptr;
        }
        if (found->second != entries.begin()) {
            entries.splice(entries.begin(), entries, found->second);
        }
        return &found->second->value;
    }
    // Keeps the value of a text not kept yet, dropping the oldest others until it fits
    // (a value is far smaller than the budget), and gives it back.
    const Value& put(Text text, Value value) {
        const std::size_t cost = bytesPerEntry + text.size() * sizeof(Char) + heldBytesOf(value);
        while (!entries.empty() && heldBytes + cost > budget) {
            index.erase(Text(entries.back().text));
            heldBytes -= entries.back().cost;
            entries.pop_back();
        }
        entries.push_front(Entry{std::basic_string<Char>(text), std::move(value), cost});
        heldBytes += cost;
        index.emplace(Text(entries.front().text), entries.begin());
        return entries.front().value;
    }
    std::size_t bytes() const { return heldBytes; }
    std::size_t size() const { return entries.size(); }

  private:
    static constexpr std::size_t bytesPerEntry = 128; // the list node, the index slot, the headers

    struct Entry {
        std::basic_string<Char> text;
        Value value;
        std::size_t cost;
    };

    std::size_t budget;
    std::size_t heldBytes = 0;
    std::list<Entry> entries; // most recently used first
    std::unordered_map<Text, typename std::list<Entry>::iterator> index;
};

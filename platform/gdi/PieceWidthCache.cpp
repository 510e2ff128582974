// A list in order of use with a hash index over it, keyed by views of the entries' own
// text, so a piece's text is held once.
#include "platform/gdi/PieceWidthCache.h"

namespace {

constexpr std::size_t bytesPerEntry = 128; // the list node, the index slot, the headers

} // namespace

const std::vector<int>* PieceWidthCache::find(const std::string& text) {
    auto found = index.find(std::string_view(text));
    if (found == index.end()) {
        return nullptr;
    }
    entries.splice(entries.begin(), entries, found->second);
    return &found->second->widths;
}

const std::vector<int>& PieceWidthCache::put(const std::string& text, std::vector<int> widths) {
    std::size_t cost = bytesPerEntry + text.size() + widths.size() * sizeof(int);
    while (!entries.empty() && heldBytes + cost > budget) {
        index.erase(std::string_view(entries.back().text));
        heldBytes -= entries.back().cost;
        entries.pop_back();
    }
    entries.push_front(Entry{text, std::move(widths), cost});
    heldBytes += cost;
    index.emplace(std::string_view(entries.front().text), entries.begin());
    return entries.front().widths;
}

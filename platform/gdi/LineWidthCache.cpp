// A list in order of use with a hash index over it, keyed by views of the entries' own
// text, so a line's text is held once and a lookup copies nothing.
#include "platform/gdi/LineWidthCache.h"

namespace {

constexpr std::size_t bytesPerEntry = 112; // the list node, the index slot, the headers

} // namespace

const int* LineWidthCache::find(std::u16string_view text) {
    auto found = index.find(text);
    if (found == index.end()) {
        return nullptr;
    }
    if (found->second != entries.begin()) {
        entries.splice(entries.begin(), entries, found->second);
    }
    return &found->second->width;
}

void LineWidthCache::put(std::u16string_view text, int width) {
    std::size_t cost = bytesPerEntry + text.size() * sizeof(char16_t);
    while (!entries.empty() && heldBytes + cost > budget) {
        index.erase(std::u16string_view(entries.back().text));
        heldBytes -= entries.back().cost;
        entries.pop_back();
    }
    entries.push_front(Entry{std::u16string(text), width, cost});
    heldBytes += cost;
    index.emplace(std::u16string_view(entries.front().text), entries.begin());
}

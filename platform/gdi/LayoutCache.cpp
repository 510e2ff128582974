// A list in order of use with a hash index over it: a hit moves its entry to the front,
// a miss builds the layout and drops entries at the back until the new one fits the
// budget.
#include "platform/gdi/LayoutCache.h"

#include <glib-object.h>

namespace {

// The mark is part of the key: the same text with another underlined unit is another
// layout. The text follows the mark's fixed-size bytes, so no key is a prefix of another.
std::string keyOf(const Utf8Run& run, int underlineAt) {
    std::string key(reinterpret_cast<const char*>(&underlineAt), sizeof underlineAt);
    key += run.bytes();
    return key;
}

} // namespace

// Measured with pango 1.50 on Latin text: about 60 bytes per byte of text (glyph infos,
// log clusters, log attributes, the line and its runs) and about 1.5 KB per layout.
constexpr std::size_t bytesPerTextByte = 64;
constexpr std::size_t bytesPerLayout = 1536;

std::size_t LayoutCache::costOf(const Utf8Run& run) {
    return bytesPerLayout + bytesPerTextByte * run.bytes().size();
}

LayoutCache::LayoutCache(Builder build, std::size_t byteBudget)
    : build(std::move(build)), budget(byteBudget) {}

LayoutCache::~LayoutCache() {
    clear();
}

void LayoutCache::clear() {
    for (Entry& e : entries) {
        g_object_unref(e.layout);
    }
    entries.clear();
    index.clear();
    heldBytes = 0;
}

PangoLayout* LayoutCache::layoutFor(const Utf8Run& run, int underlineAt) {
    std::string key = keyOf(run, underlineAt);
    auto found = index.find(key);
    if (found != index.end()) {
        entries.splice(entries.begin(), entries, found->second);
        return found->second->layout;
    }
    std::size_t cost = costOf(run);
    while (!entries.empty() && heldBytes + cost > budget) {
        index.erase(entries.back().key);
        g_object_unref(entries.back().layout);
        heldBytes -= entries.back().cost;
        entries.pop_back();
    }
    heldBytes += cost;
    entries.push_front(Entry{key, build(run, underlineAt), cost});
    index.emplace(std::move(key), entries.begin());
    return entries.front().layout;
}

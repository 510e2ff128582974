// A list in order of use with a hash index over it: a hit moves its entry to the front,
// a miss builds the layout and drops the entry at the back when the cache is full.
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

LayoutCache::LayoutCache(Builder build, std::size_t capacity)
    : build(std::move(build)), capacity(capacity < 1 ? 1 : capacity) {}

LayoutCache::~LayoutCache() {
    clear();
}

void LayoutCache::clear() {
    for (Entry& e : entries) {
        g_object_unref(e.layout);
    }
    entries.clear();
    index.clear();
}

PangoLayout* LayoutCache::layoutFor(const Utf8Run& run, int underlineAt) {
    std::string key = keyOf(run, underlineAt);
    auto found = index.find(key);
    if (found != index.end()) {
        entries.splice(entries.begin(), entries, found->second);
        return found->second->layout;
    }
    if (entries.size() >= capacity) {
        index.erase(entries.back().key);
        g_object_unref(entries.back().layout);
        entries.pop_back();
    }
    entries.push_front(Entry{key, build(run, underlineAt)});
    index.emplace(std::move(key), entries.begin());
    return entries.front().layout;
}

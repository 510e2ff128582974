// The laid-out lines of one font, kept for reuse. Laying out a line (itemizing, shaping,
// breaking) costs far more than drawing it, and the same lines come back again and again:
// a control measures a line and then draws it, and repaints the lines that are still in
// view after every change. The cache is bounded by the memory its layouts hold, least
// recently used out first; it knows nothing of fonts beyond the description and
// attributes it is given.
#pragma once

#include "platform/gdi/Utf8Run.h"

#include <pango/pango.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

class LayoutCache {
  public:
    // Sets up a fresh layout for a run and its mark; the cache calls it on a miss only
    // and owns what it returns.
    using Builder = std::function<PangoLayout*(const Utf8Run& run, int underlineAt)>;

    // byteBudget bounds the estimated memory of the kept layouts; a layout larger than
    // the whole budget is kept alone, until the next miss.
    LayoutCache(Builder build, std::size_t byteBudget);
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    // The layout of a run with its mark (negative: none). It stays the cache's, and valid
    // until the next call: the caller uses it at once and never keeps it.
    PangoLayout* layoutFor(const Utf8Run& run, int underlineAt);
    std::size_t size() const { return entries.size(); }
    // The estimated memory of the kept layouts.
    std::size_t bytes() const { return heldBytes; }
    // What a laid-out run is estimated to hold: its glyphs, clusters and the character
    // attributes pango keeps per byte of text, and the layout's own records.
    static std::size_t costOf(const Utf8Run& run);
    // Drops every layout.
    void clear();

  private:
    struct Entry {
        std::string key;
        PangoLayout* layout;
        std::size_t cost;
    };

    Builder build;
    std::size_t budget;
    std::size_t heldBytes = 0;
    std::list<Entry> entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
};

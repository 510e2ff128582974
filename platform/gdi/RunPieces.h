// Where a long run is cut into pieces that are laid out one at a time, so that no layout
// holds more than a piece of a long line and an edit lays out again only the pieces it
// touched. A piece ends where the text itself says: after a space whose few bytes before
// it hash to a mark, so the cuts after an edit fall where they fell before it.
#pragma once

#include "platform/gdi/Utf8Run.h"

#include <cstddef>
#include <vector>

// Runs of more units than this are cut; shorter ones are one piece, laid out whole.
constexpr std::size_t longRunUnits = 2048;

// The unit offsets where the pieces start: 0 first, each piece at most longRunUnits long
// (plus a surrogate pair's second unit), and no piece starts inside a surrogate pair.
std::vector<std::size_t> pieceStarts(const Utf8Run& run);

// The prefix widths of the pieces of long runs, kept by the pieces' UTF-8 text. A long line
// is measured piece by piece; after an edit only the pieces it touched are laid out again,
// the others' widths are found here.
#pragma once

#include "platform/gdi/TextKeyedCache.h"

using PieceWidthCache = TextKeyedCache<char, std::vector<int>>;

// The widths of whole lines of one font, kept by the lines' UTF-16 text. Controls measure
// the same short lines again and again (a log wraps each new line, then finds its rows
// again for every paint), and a width found here costs no conversion to UTF-8 and no
// layout.
#pragma once

#include "platform/gdi/TextKeyedCache.h"

using LineWidthCache = TextKeyedCache<char16_t, int>;

// A line starts after each CR LF pair. A replacement of [from, to) can only make or
// break pairs whose CR lies in [from - 1, to), so only starts in [from + 1, to + 1]
// change; later ones keep their distance from the end.
#include "platform/controls/LineIndex.h"

void LineIndex::beforeReplace(std::size_t from, std::size_t to, std::size_t textLength) {
    starts.splitBefore(starts.lastAtOrBefore(from, textLength) + 1, textLength);
    starts.dropAfterSplitUpTo(to + 1, textLength);
}

void LineIndex::afterReplace(const GapText& text, std::size_t from, std::size_t count) {
    std::size_t length = text.size();
    // A new pair has its CR at from - 1 (before the new characters) up to the last new
    // character; a CR at from + count is an old one whose pair was never forgotten.
    for (std::size_t i = from > 0 ? from - 1 : 0; i + 1 <= from + count && i + 1 < length; ++i) {
        if (text.at(i) == u'\r' && text.at(i + 1) == u'\n') {
            starts.addAtSplit(i + 2);
        }
    }
}

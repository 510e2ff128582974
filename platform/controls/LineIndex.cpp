// A line starts after each CR LF pair. A replacement of [from, to) can only make or
// break pairs whose CR lies in [from - 1, to), so only starts in [from + 1, to + 1]
// change; later ones keep their distance from the end.
#include "platform/controls/LineIndex.h"

void LineIndex::beforeReplace(std::size_t from, std::size_t to, std::size_t textLength) {
    starts.splitBefore(starts.lastAtOrBefore(from, textLength) + 1, textLength);
    starts.dropAfterSplitUpTo(to + 1, textLength);
}

void LineIndex::afterReplace(const GapText& text, std::size_t from, const char16_t* inserted,
                             std::size_t count) {
    std::size_t length = text.size();
    // A new pair has its LF at from up to from + count: the first new character (or,
    // with none, the old one that now follows from - 1) after an old CR, a new character
    // after a new CR, or the old character after the last new one, a CR.
    if (from > 0 && from < length && text.at(from - 1) == u'\r' &&
        (count > 0 ? inserted[0] : text.at(from)) == u'\n') {
        starts.addAtSplit(from + 1);
    }
    for (std::size_t j = 1; j < count; ++j) {
        if (inserted[j] == u'\n' && inserted[j - 1] == u'\r') {
            starts.addAtSplit(from + j + 1);
        }
    }
    if (count > 0 && from + count < length && inserted[count - 1] == u'\r' &&
        text.at(from + count) == u'\n') {
        starts.addAtSplit(from + count + 1);
    }
}

// The scroll bar's arithmetic, in 64 bits wherever a range of 32-bit ends is involved:
// a range may run from the lowest int to the highest. The thumb's length follows the
// page's share of the range; its place follows the position's share of what is left.
#include "platform/window/state/ScrollBarModel.h"

#include <algorithm>

// A page of 0 counts as 1: over a range of 0 to 100, page 0 gives 100 and page 10 gives 91. The
// floor at minimum keeps the bounds that clamp() hands to std::clamp in order.
int ScrollBarModel::highest() const {
    long long top = static_cast<long long>(maximum) - std::max<long long>(page, 1) + 1;
    return static_cast<int>(std::max<long long>(minimum, top));
}

int ScrollBarModel::clamp(long long wanted) const {
    return static_cast<int>(std::clamp<long long>(wanted, minimum, highest()));
}

int ScrollBarModel::setPosition(long long wanted) {
    int previous = position;
    position = clamp(wanted);
    return previous;
}

// The range is taken first because its span caps the page, and the position last because both
// limit it. The final clamp runs whatever the mask names, so a new range or page alone can move
// the position.
int ScrollBarModel::setInfo(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        minimum = info.nMin;
        maximum = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) {
        long long span = static_cast<long long>(maximum) - minimum + 1;
        page = static_cast<UINT>(std::min<long long>(info.nPage, span));
    }
    if (info.fMask & SIF_POS) {
        position = info.nPos;
    }
    position = clamp(position);
    return position;
}

void ScrollBarModel::getInfo(SCROLLINFO& info, bool thumbHeld) const {
    if (info.fMask & SIF_RANGE) {
        info.nMin = minimum;
        info.nMax = maximum;
    }
    if (info.fMask & SIF_PAGE) {
        info.nPage = page;
    }
    if (info.fMask & SIF_POS) {
        info.nPos = position;
    }
    if (info.fMask & SIF_TRACKPOS) {
        info.nTrackPos = thumbHeld ? trackPosition : position;
    }
}

ScrollBarLayout ScrollBarModel::layout(int length, int thickness, int shownPosition) const {
    ScrollBarLayout l;
    l.length = std::max(length, 0);
    thickness = std::max(thickness, 0);
    l.arrow = std::min(thickness, l.length / 2);
    int track = l.length - 2 * l.arrow;
    // Past this test highest() is above minimum, so the division by range below cannot be by zero,
    // and the track can hold the shortest thumb.
    if (track < minimumThumb || !scrollable()) {
        return l;
    }
    // For a track of 66, a range of 0 to 99 and a page of 50, the thumb is 33 long and leaves a
    // room of 33; position 25 then lies 25 * 33 / 50 = 16 pixels past the arrow.
    long long span = static_cast<long long>(maximum) - minimum + 1;
    long long thumb = page > 0 ? track * static_cast<long long>(page) / span : thickness;
    l.thumbLength = static_cast<int>(std::clamp<long long>(thumb, minimumThumb, track));
    int room = track - l.thumbLength;
    long long range = static_cast<long long>(highest()) - minimum;
    long long offset = (static_cast<long long>(clamp(shownPosition)) - minimum) * room / range;
    l.thumbStart = l.arrow + static_cast<int>(std::clamp<long long>(offset, 0, room));
    return l;
}

void ScrollBarModel::beginDrag(const ScrollBarLayout& l, int along) {
    trackPosition = position;
    // dragTo() subtracts this offset, so the thumb keeps its place under the pointer instead of
    // jumping its start there.
    grabOffset = along - l.thumbStart;
}

// The position whose thumb starts nearest to where the pointer now holds it.
bool ScrollBarModel::dragTo(const ScrollBarLayout& l, int along) {
    if (l.thumbLength == 0) {
        return false;
    }
    int room = l.length - 2 * l.arrow - l.thumbLength;
    long long at =
        std::clamp<long long>(static_cast<long long>(along) - grabOffset - l.arrow, 0, room);
    long long range = static_cast<long long>(highest()) - minimum;
    // Adding room / 2 rounds to the nearest position: with a room of 33 and a range of 50, pixel 5
    // gives 266 / 33 = 8, where plain division gives 7. Only trackPosition takes the result;
    // position stays as it was.
    int next = room > 0 ? clamp(minimum + (at * range + room / 2) / room) : minimum;
    if (next == trackPosition) {
        return false;
    }
    trackPosition = next;
    return true;
}

ScrollBarPart scrollBarPartAt(const ScrollBarLayout& l, int along) {
    if (along < 0 || along >= l.length) {
        return ScrollBarPart::None;
    }
    if (along < l.arrow) {
        return ScrollBarPart::LineUp;
    }
    // Both arrows are tested before the missing thumb, so they still answer on a bar that shows
    // none.
    if (along >= l.length - l.arrow) {
        return ScrollBarPart::LineDown;
    }
    if (l.thumbLength == 0) {
        return ScrollBarPart::None;
    }
    if (along < l.thumbStart) {
        return ScrollBarPart::PageUp;
    }
    if (along >= l.thumbStart + l.thumbLength) {
        return ScrollBarPart::PageDown;
    }
    return ScrollBarPart::Thumb;
}

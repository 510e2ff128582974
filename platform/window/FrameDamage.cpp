// A rectangle already covered adds nothing; past the limit, the two rectangles whose
// union wastes the least area become that union. A scroll that goes on the way the last
// one went, in the same area, joins it (lines added to a log one by one between two
// presents are one copy); a scroll past the copies' limit is turned into plain damage of
// where the pixels went.
#include "platform/window/FrameDamage.h"

#include "platform/gdi/RectMath.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

std::int64_t area(const RECT& r) {
    return rectEmpty(r) ? 0 : std::int64_t(rectWidth(r)) * rectHeight(r);
}

bool covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The area a scroll copy works in: where its pixels come from and where they go.
RECT scrolledArea(const ScrollCopy& c) {
    return rectUnion(c.source, rectOffset(c.source, c.dx, c.dy));
}

bool sameWay(int a, int b) {
    return (a > 0 && b > 0) || (a < 0 && b < 0) || (a == 0 && b == 0);
}

// Two scrolls of one area along one axis, one after the other, are one scroll by their
// sum, except over the band the first uncovered, which the second carried on: that band
// is returned, to be sent from the image. False when the two cannot be one copy.
bool mergeScrolls(ScrollCopy& last, const ScrollCopy& next, RECT& band) {
    if ((last.dx != 0 && last.dy != 0) || !sameWay(last.dx, next.dx) ||
        !sameWay(last.dy, next.dy)) {
        return false;
    }
    RECT area = scrolledArea(last);
    if (!sameRect(area, scrolledArea(next))) {
        return false;
    }
    int dx = last.dx + next.dx, dy = last.dy + next.dy;
    if (std::abs(dx) >= rectWidth(area) || std::abs(dy) >= rectHeight(area)) {
        return false;
    }
    last = ScrollCopy{rectIntersect(area, rectOffset(area, -dx, -dy)), dx, dy};
    RECT kept = rectOffset(last.source, dx, dy);
    band = area;
    if (dy > 0) {
        band.bottom = kept.top;
    } else if (dy < 0) {
        band.top = kept.bottom;
    } else if (dx > 0) {
        band.right = kept.left;
    } else {
        band.left = kept.right;
    }
    return true;
}

} // namespace

void FrameDamage::add(const RECT& rect) {
    if (rectEmpty(rect)) {
        return;
    }
    for (const RECT& r : rects_) {
        if (covers(r, rect)) {
            return;
        }
    }
    std::erase_if(rects_, [&](const RECT& r) { return covers(rect, r); });
    rects_.push_back(rect);
    while (rects_.size() > maximumRects) {
        mergeClosestPair();
    }
}

void FrameDamage::mergeClosestPair() {
    std::size_t bestA = 0, bestB = 1;
    std::int64_t bestWaste = std::numeric_limits<std::int64_t>::max();
    for (std::size_t a = 0; a < rects_.size(); ++a) {
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            std::int64_t waste =
                area(rectUnion(rects_[a], rects_[b])) - area(rects_[a]) - area(rects_[b]);
            if (waste < bestWaste) {
                bestWaste = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    RECT merged = rectUnion(rects_[bestA], rects_[bestB]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    add(merged);
}

void FrameDamage::scroll(const RECT& source, const RECT& clip, int dx, int dy) {
    RECT from = rectIntersect(source, clip);
    RECT to = rectIntersect(rectOffset(from, dx, dy), clip);
    if (rectEmpty(to)) {
        return;
    }
    // Pixels not yet presented are wrong on the display's copy too, and the copy carries
    // them to their new place: that place needs them as well.
    std::vector<RECT> moved;
    for (const RECT& r : rects_) {
        RECT inside = rectIntersect(r, from);
        if (!rectEmpty(inside)) {
            moved.push_back(rectIntersect(rectOffset(inside, dx, dy), to));
        }
    }
    ScrollCopy copy{rectOffset(to, -dx, -dy), dx, dy};
    RECT band{};
    if (!copies_.empty() && mergeScrolls(copies_.back(), copy, band)) {
        add(band);
    } else if (copies_.size() >= maximumCopies) {
        add(to);
    } else {
        copies_.push_back(copy);
    }
    for (const RECT& r : moved) {
        add(r);
    }
}

PresentedFrame FrameDamage::take() {
    PresentedFrame frame{std::move(copies_), std::move(rects_)};
    copies_.clear();
    rects_.clear();
    return frame;
}

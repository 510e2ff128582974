// The layout is worked out from the client size alone, so that a hit test between two
// paints finds the parts where the last paint put them.
#include "platform/display/wayland/frame/FrameLayout.h"

#include <algorithm>

namespace frame {

namespace {

// Far beyond any window, small enough that no sum below overflows.
constexpr int largestClientSide = 1 << 20;

int clampedSide(int side) {
    return std::clamp(side, 0, largestClientSide);
}

} // namespace

FrameLayout layoutFor(int clientWidth, int clientHeight) {
    const int width = clampedSide(clientWidth), height = clampedSide(clientHeight);
    const int top = borderWidth + captionHeight + captionLine;
    FrameLayout l{};
    l.window = RECT{0, 0, width + 2 * borderWidth, height + top + borderWidth};
    l.client = RECT{borderWidth, top, borderWidth + width, top + height};
    l.caption =
        RECT{borderWidth, borderWidth, l.window.right - borderWidth, borderWidth + captionHeight};
    // A window narrower than the button has none: the bar runs on to the border.
    const int closeLeft = l.caption.right - closeMargin - closeWidth;
    l.close = closeLeft >= l.caption.left
                  ? RECT{closeLeft, l.caption.top + closeMargin, closeLeft + closeWidth,
                         l.caption.top + closeMargin + closeHeight}
                  : RECT{l.caption.right, l.caption.top, l.caption.right, l.caption.top};
    l.title = RECT{l.caption.left + titleIndent, l.caption.top, l.close.left - titleGap,
                   l.caption.bottom};
    if (l.title.right < l.title.left) {
        l.title.right = l.title.left;
    }
    return l;
}

} // namespace frame

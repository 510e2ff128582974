// Repeat n falls at firstMs_ + n * 1000 / rate, computed from the count rather than added
// up, so a rate that does not divide a second keeps its average exactly.
#include "platform/display/wayland/keyboard/KeyRepeat.h"

#include <algorithm>
#include <climits>

void KeyRepeat::setTiming(int32_t ratePerSecond, int32_t delayMs) {
    rate_ = std::max(ratePerSecond, 0);
    delayMs_ = std::max(delayMs, 0);
    if (rate_ == 0) {
        active_ = false;
    }
}

void KeyRepeat::start(uint32_t key, int64_t nowMs) {
    if (rate_ == 0) {
        return;
    }
    active_ = true;
    key_ = key;
    firstMs_ = nowMs + delayMs_;
    count_ = 0;
}

void KeyRepeat::stopKey(uint32_t key) {
    if (active_ && key == key_) {
        active_ = false;
    }
}

int64_t KeyRepeat::nextDue() const {
    return firstMs_ + count_ * 1000 / rate_;
}

int KeyRepeat::msUntil(int64_t nowMs) const {
    if (!active_) {
        return -1;
    }
    const int64_t left = nextDue() - nowMs;
    return static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
}

bool KeyRepeat::take(int64_t nowMs) {
    if (!active_ || nowMs < nextDue()) {
        return false;
    }
    ++count_;
    if (nextDue() <= nowMs) {
        // More than a whole interval late (a long busy stretch): count afresh from now.
        firstMs_ = nowMs;
        count_ = 1;
    }
    return true;
}

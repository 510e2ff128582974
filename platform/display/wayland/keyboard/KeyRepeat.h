// When a held key repeats: the compositor's delay before the first repeat, then its rate.
// Only times are kept here; which key repeats and what a repeat sends is the keyboard's.
// A caller that comes late gets one repeat, not a burst of the ones it missed.
#pragma once

#include <cstdint>

class KeyRepeat {
  public:
    // rate 0 (or less) turns repeating off; a negative delay counts as none.
    void setTiming(int32_t ratePerSecond, int32_t delayMs);
    bool enabled() const { return rate_ > 0; }

    // The key went down at nowMs; does nothing while repeating is off.
    void start(uint32_t key, int64_t nowMs);
    void stop() { active_ = false; }
    // Stops only when key is the one repeating.
    void stopKey(uint32_t key);
    bool active() const { return active_; }
    uint32_t key() const { return key_; }

    // Milliseconds until the next repeat is due (0: now); -1 when none is pending.
    int msUntil(int64_t nowMs) const;
    // Whether a repeat is due at nowMs; when it is, the next one is scheduled.
    bool take(int64_t nowMs);

  private:
    int64_t nextDue() const;

    int32_t rate_ = 0;
    int32_t delayMs_ = 0;
    bool active_ = false;
    uint32_t key_ = 0;
    int64_t firstMs_ = 0; // when the repeats counted from here began
    int64_t count_ = 0;   // repeats since firstMs_
};

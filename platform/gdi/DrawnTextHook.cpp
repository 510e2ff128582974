// Holds the test hook for drawn text.
#include "platform/gdi/DrawnTextHook.h"

#include <utility>

namespace {

std::function<void(const DrawnText&)>& hook() {
    static std::function<void(const DrawnText&)> installed;
    return installed;
}

} // namespace

void setDrawnTextHook(std::function<void(const DrawnText&)> newHook) {
    hook() = std::move(newHook);
}

bool drawnTextWatched() {
    return static_cast<bool>(hook());
}

void reportDrawnText(const DrawnText& drawn) {
    // A copy, so that a hook which removes itself does not pull the ground from under it.
    std::function<void(const DrawnText&)> current = hook();
    if (current) {
        current(drawn);
    }
}

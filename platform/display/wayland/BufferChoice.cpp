/*
 * Picks lastDrawn if it is 0 or 1 and free, else the lowest free index.
 */
#include "platform/display/wayland/BufferChoice.h"

int chooseBuffer(const std::array<bool, 2>& held, int lastDrawn) {
    if ((lastDrawn == 0 || lastDrawn == 1) && !held[static_cast<unsigned>(lastDrawn)]) {
        return lastDrawn;
    }
    if (!held[0]) {
        return 0;
    }
    return held[1] ? -1 : 1;
}

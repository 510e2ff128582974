// A modifier key going down is ignored by the compose state, so Shift inside a sequence
// (a dead key, then Shift, then e for É) does not break it off.
#include "platform/display/wayland/keyboard/XkbCompose.h"

#include <algorithm>
#include <cstdlib>

// state_ stays null when no table or no state could be made, and feed and reset test that pointer
// alone.
XkbCompose::XkbCompose(xkb_context* context) {
    const std::string locale = localeName();
    table_ =
        xkb_compose_table_new_from_locale(context, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (table_ != nullptr) {
        state_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
}

// Both unref calls accept null, so a constructor that got no table needs no special case here.
XkbCompose::~XkbCompose() {
    xkb_compose_state_unref(state_);
    xkb_compose_table_unref(table_);
}

std::string XkbCompose::localeName() {
    // A variable set to an empty string counts as unset: with LC_ALL empty and LC_CTYPE
    // "de_DE.UTF-8", the second is returned.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "C";
}

XkbCompose::Result XkbCompose::feed(xkb_keysym_t symbol, std::string& text) {
    // Shift pressed inside a sequence gives Plain here, while the state goes on composing for the
    // next symbol.
    if (state_ == nullptr || symbol == XKB_KEY_NoSymbol ||
        xkb_compose_state_feed(state_, symbol) == XKB_COMPOSE_FEED_IGNORED) {
        return Result::Plain;
    }
    switch (xkb_compose_state_get_status(state_)) {
    case XKB_COMPOSE_COMPOSING:
        return Result::Composing;
    case XKB_COMPOSE_COMPOSED: {
        // The first call only measures. For é it returns 2, so text gets 3 bytes to leave room for
        // the NUL. A negative length leaves text empty.
        const int length = xkb_compose_state_get_utf8(state_, nullptr, 0);
        text.assign(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
        xkb_compose_state_get_utf8(state_, text.data(), text.size());
        text.pop_back(); // the terminating NUL
        xkb_compose_state_reset(state_);
        return Result::Composed;
    }
    case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(state_);
        return Result::Cancelled;
    default:
        return Result::Plain;
    }
}

void XkbCompose::reset() {
    if (state_ != nullptr) {
        xkb_compose_state_reset(state_);
    }
}

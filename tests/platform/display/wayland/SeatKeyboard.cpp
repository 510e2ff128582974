// The modifiers go out after every key, changed or not, which a compositor may also do.
#include "tests/platform/display/wayland/SeatKeyboard.h"

// Plays the compositor for one XkbKeyboard. Each key moves an xkb state kept here, then goes to
// the client, followed by the modifiers read from that state. Both constructors leave the keymap
// and state null when the keymap does not compile, so compiled() has to hold before a key is
// pressed or the keymap's text is taken.
SeatKeyboard::SeatKeyboard(XkbKeyboard& client, HWND top, const char* layout, const char* variant,
                           const char* options)
    : client_(client), top_(top), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layout;
    names.variant = variant;
    names.options = options;
    keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    state_ = keymap_ != nullptr ? xkb_state_new(keymap_) : nullptr;
}

SeatKeyboard::SeatKeyboard(XkbKeyboard& client, HWND top, const std::string& keymapText)
    : client_(client), top_(top), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    keymap_ = xkb_keymap_new_from_string(context_, keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS);
    state_ = keymap_ != nullptr ? xkb_state_new(keymap_) : nullptr;
}

SeatKeyboard::~SeatKeyboard() {
    // The xkb unref calls accept null, so a keymap that failed to compile needs no check here.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::string SeatKeyboard::keymapText() const {
    char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
    // The extra one keeps the terminating NUL inside the string, so the size sendKeymap() passes
    // counts it.
    std::string result(text, std::char_traits<char>::length(text) + 1);
    // xkbcommon hands over a malloc'd string, which the caller must free.
    free(text);
    return result;
}

bool SeatKeyboard::sendKeymap() {
    const std::string text = keymapText();
    return client_.setKeymap(text.data(), text.size());
}

void SeatKeyboard::press(uint32_t evdevKey) {
    send(evdevKey, true);
}

void SeatKeyboard::release(uint32_t evdevKey) {
    send(evdevKey, false);
}

void SeatKeyboard::tapWith(uint32_t modifier, uint32_t evdevKey) {
    press(modifier);
    tap(evdevKey);
    release(modifier);
}

void SeatKeyboard::holdByState(const char* modifierName, bool held) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, modifierName);
    // A name the keymap lacks gives an empty mask: heldByState_ stays as it was.
    const xkb_mod_mask_t bit = index != XKB_MOD_INVALID ? 1u << index : 0;
    heldByState_ = held ? heldByState_ | bit : heldByState_ & ~bit;
    sendModifiers();
}

void SeatKeyboard::send(uint32_t evdevKey, bool pressed) {
    // XKB keycodes are evdev codes plus 8, so evdev 30 is 38 in the state; the client is handed
    // the evdev code.
    const xkb_keycode_t code = evdevKey + 8;
    xkb_state_update_key(state_, code, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    client_.key(top_, evdevKey, pressed, now);
    sendModifiers();
}

void SeatKeyboard::sendModifiers() {
    client_.setModifiers(top_,
                         xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED) | heldByState_,
                         xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                         xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                         xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
}

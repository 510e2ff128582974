// The compositor owns the modifier state: it sends a key, then the modifiers that key
// left, so the state here is only ever set from those, never moved by the keys. The
// virtual key comes from the key's first level (the handheld reports 'A' for a and A),
// the text from the state as it stands.
#include "platform/display/wayland/keyboard/XkbKeyboard.h"

#include "platform/display/DesktopText.h"
#include "platform/display/KeySymbols.h"
#include "platform/display/TypedCharacters.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"

#include <algorithm>

namespace {

// XKB key codes are the evdev codes moved up by 8, the start of X's key code range.
constexpr uint32_t evdevOffset = 8;

} // namespace

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    if (context_ != nullptr) {
        compose_ = std::make_unique<XkbCompose>(context_);
    }
}

XkbKeyboard::~XkbKeyboard() {
    compose_.reset();
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

bool XkbKeyboard::setKeymap(const char* text, std::size_t size) {
    // Compositors count the terminating NUL in the size; the parser takes it for a token.
    while (text != nullptr && size > 0 && text[size - 1] == '\0') {
        --size;
    }
    if (context_ == nullptr || text == nullptr || size == 0) {
        return false;
    }
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, text, size, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state* state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    // The held keys keep the virtual keys they went down with, for their key-up; what the
    // repeating key or a half-typed sequence meant belonged to the old keymap.
    repeat_.stop();
    compose_->reset();
    return true;
}

void XkbKeyboard::setModifiers(HWND top, uint32_t depressed, uint32_t latched, uint32_t locked,
                               uint32_t group) {
    if (state_ == nullptr) {
        return;
    }
    xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
    if (top != nullptr) {
        matchModifierKeys(top);
    }
}

void XkbKeyboard::matchModifierKeys(HWND top) {
    for (StateModifier& modifier : stateModifiers_) {
        const bool active = modifierActive(modifier.name);
        if (active && !modifier.sent && !heldByKey(modifier.virtualKey)) {
            inputKey(top, modifier.virtualKey, true, false);
            modifier.sent = true;
        } else if (!active && modifier.sent) {
            inputKey(top, modifier.virtualKey, false, false);
            modifier.sent = false;
        }
    }
}

bool XkbKeyboard::takeOverSentModifier(UINT virtualKey) {
    bool sent = false;
    for (StateModifier& modifier : stateModifiers_) {
        if (modifier.sent && modifier.virtualKey == virtualKey) {
            modifier.sent = false;
            sent = true;
        }
    }
    return sent;
}

bool XkbKeyboard::heldByKey(UINT virtualKey) const {
    return std::any_of(held_.begin(), held_.end(),
                       [virtualKey](const HeldKey& key) { return key.virtualKey == virtualKey; });
}

void XkbKeyboard::setRepeat(int32_t ratePerSecond, int32_t delayMs) {
    repeat_.setTiming(ratePerSecond, delayMs);
}

void XkbKeyboard::key(HWND top, uint32_t evdevKey, bool pressed, int64_t nowMs) {
    if (state_ == nullptr || evdevKey > UINT32_MAX - evdevOffset) {
        return;
    }
    const xkb_keycode_t code = evdevKey + evdevOffset;
    pressed ? press(top, code, nowMs) : release(top, code);
}

void XkbKeyboard::press(HWND top, xkb_keycode_t code, int64_t nowMs) {
    const UINT virtualKey = virtualKeyOf(code);
    auto held = std::find_if(held_.begin(), held_.end(),
                             [code](const HeldKey& key) { return key.code == code; });
    if (held == held_.end()) {
        held_.push_back(HeldKey{code, virtualKey});
    }
    // The state went first and its key-down is out already: this key takes it over, and
    // its own key-up lets it go.
    const bool alreadyDown = takeOverSentModifier(virtualKey);
    if (virtualKey != 0 && !alreadyDown) {
        inputKey(top, virtualKey, true, false);
    }
    // A key that only carries a sequence on (a dead key) types nothing, so it does not
    // repeat either.
    const bool sequenceGoesOn = typePressText(top, code);
    if (!sequenceGoesOn && xkb_keymap_key_repeats(keymap_, code)) {
        repeat_.start(code, nowMs);
    }
}

void XkbKeyboard::release(HWND top, xkb_keycode_t code) {
    repeat_.stopKey(code);
    UINT virtualKey = 0;
    auto held = std::find_if(held_.begin(), held_.end(),
                             [code](const HeldKey& key) { return key.code == code; });
    if (held != held_.end()) {
        virtualKey = held->virtualKey;
        held_.erase(held);
    } else {
        virtualKey = virtualKeyOf(code); // went down before the focus came
    }
    // Held since before the focus came, it was sent for the state: this key-up ends it.
    takeOverSentModifier(virtualKey);
    if (virtualKey != 0) {
        inputKey(top, virtualKey, false, false);
    }
}

void XkbKeyboard::leave(HWND top) {
    for (const HeldKey& key : held_) {
        if (key.virtualKey != 0) {
            inputKey(top, key.virtualKey, false, false);
        }
    }
    held_.clear();
    for (StateModifier& modifier : stateModifiers_) {
        if (modifier.sent) {
            inputKey(top, modifier.virtualKey, false, false);
            modifier.sent = false;
        }
    }
    repeat_.stop();
    if (compose_) {
        compose_->reset();
    }
}

int XkbKeyboard::msUntilRepeat(int64_t nowMs) const {
    return repeat_.msUntil(nowMs);
}

void XkbKeyboard::repeatIfDue(HWND top, int64_t nowMs) {
    if (state_ == nullptr || !repeat_.take(nowMs)) {
        return;
    }
    const xkb_keycode_t code = repeat_.key();
    auto held = std::find_if(held_.begin(), held_.end(),
                             [code](const HeldKey& key) { return key.code == code; });
    const UINT virtualKey = held != held_.end() ? held->virtualKey : virtualKeyOf(code);
    if (virtualKey != 0) {
        inputKey(top, virtualKey, true, false);
    }
    typeUtf8(top, keyText(code));
}

unsigned XkbKeyboard::pointerKeyState() const {
    unsigned keys = 0;
    keys |= modifierActive(XKB_MOD_NAME_SHIFT) ? static_cast<unsigned>(MK_SHIFT) : 0;
    keys |= modifierActive(XKB_MOD_NAME_CTRL) ? static_cast<unsigned>(MK_CONTROL) : 0;
    return keys;
}

UINT XkbKeyboard::virtualKeyOf(xkb_keycode_t code) const {
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
    if (layout == XKB_LAYOUT_INVALID) {
        return 0;
    }
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &symbols);
    return count > 0 ? virtualKeyFromKeySym(symbols[0]) : 0;
}

bool XkbKeyboard::typePressText(HWND top, xkb_keycode_t code) {
    std::string composed;
    switch (compose_->feed(xkb_state_key_get_one_sym(state_, code), composed)) {
    case XkbCompose::Result::Composing:
        return true;
    case XkbCompose::Result::Composed:
        typeUtf8(top, composed);
        return false;
    case XkbCompose::Result::Cancelled:
        return false; // a broken-off sequence types nothing, not even this key
    case XkbCompose::Result::Plain:
        break;
    }
    typeUtf8(top, keyText(code));
    return false;
}

std::string XkbKeyboard::keyText(xkb_keycode_t code) const {
    const int length = xkb_state_key_get_utf8(state_, code, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    xkb_state_key_get_utf8(state_, code, text.data(), text.size());
    text.pop_back(); // the terminating NUL
    return text;
}

void XkbKeyboard::typeUtf8(HWND top, const std::string& text) const {
    const bool control = modifierActive(XKB_MOD_NAME_CTRL);
    for (char16_t c : utf16FromUtf8(text)) {
        if (typedCharacter(c, control)) {
            inputChar(top, c);
        }
    }
}

bool XkbKeyboard::modifierActive(const char* name) const {
    return state_ != nullptr &&
           xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

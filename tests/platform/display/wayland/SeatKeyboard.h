// The compositor's side of a keyboard, for the keyboard tests: a keymap compiled here,
// handed over as its XKB text, and the compositor's own state, moved by each key and
// sent after it as the modifiers event, in the order a compositor sends them.
#pragma once

#include "platform/display/wayland/keyboard/XkbKeyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <string>

class SeatKeyboard {
  public:
    // From rule names (layout, variant, options), or from a whole keymap's text.
    SeatKeyboard(XkbKeyboard& client, HWND top, const char* layout, const char* variant = "",
                 const char* options = "");
    SeatKeyboard(XkbKeyboard& client, HWND top, const std::string& keymapText);
    ~SeatKeyboard();
    SeatKeyboard(const SeatKeyboard&) = delete;
    SeatKeyboard& operator=(const SeatKeyboard&) = delete;

    HWND top() const { return top_; }
    bool compiled() const { return keymap_ != nullptr; }
    // The keymap as the compositor sends it: its text with the terminating NUL.
    std::string keymapText() const;
    bool sendKeymap();

    void press(uint32_t evdevKey);
    void release(uint32_t evdevKey);
    void tap(uint32_t evdevKey) {
        press(evdevKey);
        release(evdevKey);
    }
    // evdevKey tapped while modifier is held.
    void tapWith(uint32_t modifier, uint32_t evdevKey);
    // A modifier (XKB_MOD_NAME_SHIFT...) held in the state alone, with no key for it, as an
    // on-screen keyboard sends it; the modifiers go out at once and with every key after.
    void holdByState(const char* modifierName, bool held);
    int64_t now = 1000; // the clock handed with each key

  private:
    void send(uint32_t evdevKey, bool pressed);
    void sendModifiers();

    XkbKeyboard& client_;
    HWND top_;
    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_mod_mask_t heldByState_ = 0;
};

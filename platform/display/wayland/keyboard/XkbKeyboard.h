// One seat's keyboard as the Wayland display reads it, with no protocol in it: the
// compositor's keymap (XKB text) and modifier state, each key as a virtual key and its
// text for the window manager (inputKey with translate = false, then inputChar, as the X11
// display does), dead keys and Compose through the locale's compose table, and key repeat
// at the compositor's rate and delay. The display passes the events on and asks when the
// next repeat is due; the keyboard keeps no clock of its own.
#pragma once

#include "platform/display/wayland/keyboard/KeyRepeat.h"
#include "platform/display/wayland/keyboard/XkbCompose.h"

#include "platform/core/WinTypes.h"

#include <xkbcommon/xkbcommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XkbKeyboard {
  public:
    XkbKeyboard();
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // The keymap's XKB text (a trailing NUL may be counted in size). A keymap that does not
    // compile returns false and keeps the previous one. Until one compiles, keys do nothing.
    bool setKeymap(const char* text, std::size_t size);
    // Shift, Ctrl or Alt may come only as this state, with no key for it (an on-screen
    // keyboard, an input method): the window manager then hears that modifier's key go
    // down, and up when the state lets it go, unless a key of its own already holds it.
    // top null: the state is taken, nothing is sent.
    void setModifiers(HWND top, uint32_t depressed, uint32_t latched, uint32_t locked,
                      uint32_t group);
    // rate 0: no repeat.
    void setRepeat(int32_t ratePerSecond, int32_t delayMs);
    // evdevKey as the compositor sends it (the XKB key code is evdevKey + 8).
    void key(HWND top, uint32_t evdevKey, bool pressed, int64_t nowMs);
    // The focus went away: the keys still held are let go (their key-up reaches the window
    // manager, so no Shift or Ctrl stays down in its key state), as are the modifiers sent
    // for the state alone; repeat stops and a compose
    // sequence in progress is dropped.
    void leave(HWND top);
    int msUntilRepeat(int64_t nowMs) const;
    void repeatIfDue(HWND top, int64_t nowMs);
    // MK_SHIFT | MK_CONTROL as the modifiers stand, for pointer events.
    unsigned pointerKeyState() const;

  private:
    struct HeldKey {
        xkb_keycode_t code;
        UINT virtualKey;
    };

    // A modifier the window manager knows only as a virtual key: Shift, Ctrl, Alt.
    struct StateModifier {
        const char* name;
        UINT virtualKey;
        bool sent = false; // its key-down was sent for the state, with no key holding it
    };

    void press(HWND top, xkb_keycode_t code, int64_t nowMs);
    void matchModifierKeys(HWND top);
    bool heldByKey(UINT virtualKey) const;
    // A key of that virtual key now holds the modifier sent for the state; true if one was.
    bool takeOverSentModifier(UINT virtualKey);
    void release(HWND top, xkb_keycode_t code);
    UINT virtualKeyOf(xkb_keycode_t code) const;
    // Types what a key going down gives; true when it carries a sequence on (nothing typed).
    bool typePressText(HWND top, xkb_keycode_t code);
    std::string keyText(xkb_keycode_t code) const;
    void typeUtf8(HWND top, const std::string& text) const;
    bool modifierActive(const char* name) const;

    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::unique_ptr<XkbCompose> compose_;
    KeyRepeat repeat_;
    std::vector<HeldKey> held_;
    StateModifier stateModifiers_[3] = {
        {XKB_MOD_NAME_SHIFT, 0x10}, {XKB_MOD_NAME_CTRL, 0x11}, {XKB_MOD_NAME_ALT, 0x12}};
};

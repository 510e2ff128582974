// The seat's keyboard as the display hears it: the keymap and the repeat settings are
// taken at once, while focus, keys and modifiers are queued with the other input and
// only read into the xkb keyboard when the loop takes them, so a key pressed during a
// wait is neither typed nor lost.
#pragma once

#include "platform/display/wayland/PendingInput.h"
#include "platform/display/wayland/keyboard/XkbKeyboard.h"

#include <wayland-client.h>

#include <cstdint>
#include <functional>

class WaylandKeyboard {
  public:
    WaylandKeyboard(wl_keyboard* keyboard, PendingInput& queue,
                    std::function<HWND(wl_surface*)> topOf);
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The seat lost its keyboard, or has one again. What was queued is still read in
    // when the loop takes it, so no key stays down in the window manager's view.
    void detach();
    void attach(wl_keyboard* keyboard);
    bool attached() const { return keyboard_ != nullptr; }
    // Reads a queued keyboard event into the keyboard; false for any other event.
    bool deliver(const InputEvent& event);
    // Milliseconds until a held key repeats, -1 when none will.
    int msUntilRepeat() const;
    void repeatIfDue();
    unsigned pointerKeyState() const { return xkb_.pointerKeyState(); }
    // Told the serial of every key and focus event as it comes, for the selections.
    std::function<void(std::uint32_t)> serialSeen;

  private:
    static void keymap(void* data, wl_keyboard*, std::uint32_t format, int32_t fd,
                       std::uint32_t size);
    static void enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                      wl_array*);
    static void leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*);
    static void key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                    std::uint32_t key, std::uint32_t state);
    static void modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    static void repeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay);

    wl_keyboard* keyboard_;
    PendingInput& queue_;
    std::function<HWND(wl_surface*)> topOf_;
    XkbKeyboard xkb_;
    HWND focus_ = nullptr;          // as the compositor last said
    HWND deliveredFocus_ = nullptr; // as the queue has delivered it
    void noteSerial(std::uint32_t serial);
};

// The keymap comes as a descriptor to map read-only and private; one that cannot be read
// leaves the previous keymap in place. Repeats run on the display's clock only while the
// loop waits for input, never during a wait outside it.
#include "platform/display/wayland/WaylandKeyboard.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace {

// Upper limit on what is mapped for a keymap: 16 MiB, or 16777216 bytes.
constexpr std::uint32_t maximumKeymapBytes = 16 * 1024 * 1024;

// The steady clock does not jump when the system time is set, so a held key neither repeats in a
// burst nor stalls. Key presses and repeat checks must all use this one clock.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// keyboard_ starts null so that the detach inside attach finds nothing to release.
WaylandKeyboard::WaylandKeyboard(wl_keyboard* keyboard, PendingInput& queue,
                                 std::function<HWND(wl_surface*)> topOf)
    : keyboard_(nullptr), queue_(queue), topOf_(std::move(topOf)) {
    attach(keyboard);
}

WaylandKeyboard::~WaylandKeyboard() {
    detach();
}

// Takes over the proxy, which detach later releases. A keyboard still attached is let go first,
// with a leave queued for its window, so two proxies never feed the queue through this object.
void WaylandKeyboard::attach(wl_keyboard* keyboard) {
    detach();
    static const wl_keyboard_listener listener = {.keymap = keymap,
                                                  .enter = enter,
                                                  .leave = leave,
                                                  .key = key,
                                                  .modifiers = modifiers,
                                                  .repeat_info = repeatInfo};
    keyboard_ = keyboard;
    wl_keyboard_add_listener(keyboard_, &listener, this);
}

// Does nothing when no keyboard is attached, so calling it twice is harmless.
void WaylandKeyboard::detach() {
    if (keyboard_ == nullptr) {
        return;
    }
    // No leave event will arrive once the proxy is gone, so one is queued here. deliveredFocus_ is
    // left alone: it changes when the queue delivers this leave, after the keys queued before it.
    if (focus_ != nullptr) {
        queue_.push({InputEvent::Kind::keyboardLeave, focus_});
        focus_ = nullptr;
    }
    // The release request exists from version 3 on and tells the compositor too; an older proxy
    // can only be destroyed on our side.
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(keyboard_);
    } else {
        wl_keyboard_destroy(keyboard_);
    }
    keyboard_ = nullptr;
}

// Handled at once and not queued. The descriptor is ours from the moment the event arrives,
// whether or not the keymap is usable.
void WaylandKeyboard::keymap(void* data, wl_keyboard*, std::uint32_t format, int32_t fd,
                             std::uint32_t size) {
    auto* self = static_cast<WaylandKeyboard*>(data);
    // Reading past the end of the file would end the process (SIGBUS): the size must be
    // the file's, and a keymap is never near the bound.
    struct stat file {};
    // If fstat fails, the size comparison is not reached. A size of 65536 passes for a file of
    // 65536 bytes and is refused for one of 40000.
    const bool sized = fstat(fd, &file) == 0 && size <= static_cast<std::uint64_t>(file.st_size);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && size <= maximumKeymapBytes &&
        sized) {
        // From version 7 of the seat the compositor may hand out a descriptor that can only be
        // mapped private, so MAP_SHARED could fail here.
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            self->xkb_.setKeymap(static_cast<const char*>(text), size);
            munmap(text, size);
        }
    }
    // Reached on each path, refused keymaps included; otherwise every keymap event would leak a
    // descriptor.
    close(fd);
}

// Queues nothing: each key event carries its window, and deliveredFocus_ follows when one is
// delivered. The array of keys already held is not read, so they do not count as pressed in the
// new window.
void WaylandKeyboard::enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                            wl_array*) {
    auto* self = static_cast<WaylandKeyboard*>(data);
    self->noteSerial(serial);
    self->focus_ = surface != nullptr ? self->topOf_(surface) : nullptr;
}

// The window comes from focus_ and not from the surface argument. If the focus was on no window of
// ours, nothing is queued.
void WaylandKeyboard::leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*) {
    auto* self = static_cast<WaylandKeyboard*>(data);
    self->noteSerial(serial);
    if (self->focus_ != nullptr) {
        self->queue_.push({InputEvent::Kind::keyboardLeave, self->focus_});
    }
    self->focus_ = nullptr;
}

// The serial is noted before the focus check, so it counts even when the key itself is dropped.
// The key code is queued as the compositor sent it.
void WaylandKeyboard::key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                          std::uint32_t key, std::uint32_t state) {
    auto* self = static_cast<WaylandKeyboard*>(data);
    self->noteSerial(serial);
    if (self->focus_ == nullptr) {
        return;
    }
    InputEvent e{InputEvent::Kind::keyboardKey, self->focus_};
    e.value = static_cast<int>(key);
    e.down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    self->queue_.push(e);
}

// Queued even without a focused window, unlike a key, because the state holds until the next such
// event. Sharing the queue with the keys keeps the order, so a key pressed under Shift is read
// with Shift still set.
void WaylandKeyboard::modifiers(void* data, wl_keyboard*, std::uint32_t serial,
                                std::uint32_t depressed, std::uint32_t latched,
                                std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<WaylandKeyboard*>(data);
    self->noteSerial(serial);
    InputEvent e{InputEvent::Kind::keyboardModifiers, self->focus_};
    e.modifiers[0] = depressed;
    e.modifiers[1] = latched;
    e.modifiers[2] = locked;
    e.modifiers[3] = group;
    self->queue_.push(e);
}

// Rate is in keys per second and delay in milliseconds; a rate of 0 turns repeating off.
void WaylandKeyboard::repeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    static_cast<WaylandKeyboard*>(data)->xkb_.setRepeat(rate, delay);
}

void WaylandKeyboard::noteSerial(std::uint32_t serial) {
    if (serialSeen) {
        serialSeen(serial);
    }
}

// A key is timed when it is delivered and not when it was pressed, so time spent in the queue does
// not count towards its repeat. deliveredFocus_ therefore trails focus_: after an enter and a
// queued key, focus_ names the window while deliveredFocus_ is set only here.
bool WaylandKeyboard::deliver(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::keyboardKey:
        deliveredFocus_ = e.top;
        xkb_.key(e.top, static_cast<std::uint32_t>(e.value), e.down, nowMs());
        return true;
    case InputEvent::Kind::keyboardModifiers:
        xkb_.setModifiers(e.top, e.modifiers[0], e.modifiers[1], e.modifiers[2], e.modifiers[3]);
        return true;
    case InputEvent::Kind::keyboardLeave:
        xkb_.leave(e.top);
        deliveredFocus_ = nullptr;
        return true;
    default:
        return false;
    }
}

// Goes by the delivered focus, so a leave still in the queue does not yet stop the repeat, and one
// that was delivered does.
int WaylandKeyboard::msUntilRepeat() const {
    return deliveredFocus_ != nullptr ? xkb_.msUntilRepeat(nowMs()) : -1;
}

void WaylandKeyboard::repeatIfDue() {
    if (deliveredFocus_ != nullptr) {
        xkb_.repeatIfDue(deliveredFocus_, nowMs());
    }
}

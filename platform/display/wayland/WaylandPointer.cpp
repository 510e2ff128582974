// Buttons are Linux input codes: left, right and middle become 1, 2 and 3. The wheel
// comes in 120ths of a notch (value120), in whole notches (discrete), or, from a device
// without notches, as a distance, where 10 units count as one notch. Wayland's axis grows
// downwards and the window manager's wheel upwards. The cursor theme is loaded at the
// interface scale, so the arrow is as sharp as the window.
#include "platform/display/wayland/WaylandPointer.h"

#include "platform/window/DisplayBackend.h"

#include <linux/input-event-codes.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int wheelNotch = 120;
constexpr double distancePerNotch = 10.0;
constexpr int defaultCursorSize = 24;

// atoi gives 0 for text that is no number, so an unset variable, "abc", "0", "-5" and "300" all
// end at 24, while "48" is taken as it is. The size is in logical pixels; the scale is applied
// when the theme is loaded.
int cursorSize() {
    const char* text = std::getenv("XCURSOR_SIZE");
    const int size = text != nullptr ? std::atoi(text) : 0;
    return size > 0 && size <= 256 ? size : defaultCursorSize;
}

// 0 stands for a button without a number, such as a side button, and makes the caller drop the
// event.
int buttonNumber(std::uint32_t code) {
    switch (code) {
    case BTN_LEFT:
        return 1;
    case BTN_RIGHT:
        return 2;
    case BTN_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// Takes over the pointer proxy. The cursor theme is not loaded yet; applyCursor does that when the
// pointer first enters one of our windows.
WaylandPointer::WaylandPointer(wl_pointer* pointer, wl_shm* shm, wl_compositor* compositor,
                               Route route, std::function<HWND(wl_surface*)> topOf)
    : pointer_(pointer), shm_(shm), route_(std::move(route)), topOf_(std::move(topOf)) {
    // The table covers the pointer events up to version 8, the highest at which the seat is bound.
    // A higher version would bring further events, and each would need an entry.
    static const wl_pointer_listener listener = {.enter = enter,
                                                 .leave = leave,
                                                 .motion = motion,
                                                 .button = button,
                                                 .axis = axis,
                                                 .frame = frame,
                                                 .axis_source = axisSource,
                                                 .axis_stop = axisStop,
                                                 .axis_discrete = axisDiscrete,
                                                 .axis_value120 = axisValue120};
    wl_pointer_add_listener(pointer_, &listener, this);
    cursorSurface_ = wl_compositor_create_surface(compositor);
}

// The surface goes before the theme because the buffer attached to it belongs to the theme. As
// with the keyboard, the release request exists only from version 3.
WaylandPointer::~WaylandPointer() {
    wl_surface_destroy(cursorSurface_);
    if (theme_ != nullptr) {
        wl_cursor_theme_destroy(theme_);
    }
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer_);
    } else {
        wl_pointer_destroy(pointer_);
    }
}

// The state is remembered even while the pointer is elsewhere: applyCursor then does nothing, and
// the next enter shows the right cursor.
void WaylandPointer::showBusy(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    applyCursor();
}

void WaylandPointer::applyCursor() {
    if (focus_ == nullptr) {
        return; // set again when the pointer comes back
    }
    const int scale = interfaceScale();
    // Loaded on first use and again when the scale changes: size 24 at scale 2 asks for images of
    // 48 pixels. A failed load leaves theme_ null, so the next call tries again.
    if (theme_ == nullptr || themeScale_ != scale) {
        if (theme_ != nullptr) {
            wl_cursor_theme_destroy(theme_);
        }
        theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursorSize() * scale, shm_);
        themeScale_ = scale;
    }
    wl_cursor* cursor = nullptr;
    if (theme_ != nullptr) {
        // Themes name the same cursor differently: "left_ptr" and "watch" are the traditional X
        // names, "default" and "wait" the CSS ones. The second pair is tried only when the first
        // is missing.
        cursor = wl_cursor_theme_get_cursor(theme_, busy_ ? "watch" : "left_ptr");
        if (cursor == nullptr) {
            cursor = wl_cursor_theme_get_cursor(theme_, busy_ ? "wait" : "default");
        }
    }
    if (cursor == nullptr || cursor->image_count == 0) {
        return; // no theme on this machine: the compositor's own cursor stays
    }
    // Only the first image is used, so an animated busy cursor stands still.
    wl_cursor_image* image = cursor->images[0];
    // The buffer belongs to the theme and must not be destroyed here.
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    // Tells the compositor that the image is drawn at this scale, so 48 pixels at scale 2 show as
    // 24 logical ones. Attach, scale and damage take effect together at the commit.
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                             static_cast<int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
    // The compositor ignores this request unless the serial is that of the latest enter. The
    // hotspot is in logical pixels, unlike the damage above, so it is divided by the scale: 9 at
    // scale 2 becomes 4.
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                          static_cast<int32_t>(image->hotspot_x) / scale,
                          static_cast<int32_t>(image->hotspot_y) / scale);
}

void WaylandPointer::place(wl_fixed_t x, wl_fixed_t y) {
    // A pointer held down and dragged off the window's left or top edge stays negative.
    x_ = static_cast<int>(std::floor(wl_fixed_to_double(x)));
    y_ = static_cast<int>(std::floor(wl_fixed_to_double(y)));
}

// The serial is stored before applyCursor, which needs it. A move is routed at once, because the
// position comes with the enter and a click may follow without any motion.
void WaylandPointer::enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                           wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandPointer*>(data);
    self->enterSerial_ = serial;
    self->focus_ = surface != nullptr ? self->topOf_(surface) : nullptr;
    if (self->focus_ == nullptr) {
        return;
    }
    self->place(x, y);
    self->applyCursor();
    self->route_({InputEvent::Kind::move, self->focus_, self->x_, self->y_}, 0);
}

// Routes nothing. With focus_ null, motion, buttons and the wheel are dropped until the next
// enter.
void WaylandPointer::leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    static_cast<WaylandPointer*>(data)->focus_ = nullptr;
}

void WaylandPointer::motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandPointer*>(data);
    if (self->focus_ == nullptr) {
        return;
    }
    self->place(x, y);
    self->route_({InputEvent::Kind::move, self->focus_, self->x_, self->y_}, 0);
}

// The event has no position of its own, so the one from the last enter or motion is used. Press
// and release both pass their serial on, but only a press is kept in buttonSerial_.
void WaylandPointer::button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                            std::uint32_t code, std::uint32_t state) {
    auto* self = static_cast<WaylandPointer*>(data);
    const int number = buttonNumber(code);
    if (self->focus_ == nullptr || number == 0) {
        return; // extra buttons mean nothing here
    }
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (down) {
        self->buttonSerial_ = serial;
    }
    if (self->serialSeen) {
        self->serialSeen(serial);
    }
    self->route_({InputEvent::Kind::button, self->focus_, self->x_, self->y_, number, down, 0},
                 serial);
}

// Adds up the distance until the frame event closes the group. Frames exist from version 5 on;
// below that, each axis event is sent as a wheel step by itself.
void WaylandPointer::axis(void* data, wl_pointer* pointer, std::uint32_t, std::uint32_t which,
                          wl_fixed_t value) {
    auto* self = static_cast<WaylandPointer*>(data);
    if (which != WL_POINTER_AXIS_VERTICAL_SCROLL) {
        return; // sideways scrolling means nothing here
    }
    self->wheelDistance_ += wl_fixed_to_double(value);
    if (wl_pointer_get_version(pointer) < WL_POINTER_FRAME_SINCE_VERSION) {
        self->sendWheel(); // no frames to wait for
    }
}

// Whole notches become 120ths: 2 notches add 240. From version 8 the compositor sends value120 in
// place of discrete, so one turn is not counted twice.
void WaylandPointer::axisDiscrete(void* data, wl_pointer*, std::uint32_t which, int32_t discrete) {
    auto* self = static_cast<WaylandPointer*>(data);
    if (which == WL_POINTER_AXIS_VERTICAL_SCROLL) {
        self->wheel120_ += discrete * wheelNotch;
        self->wheelCounted_ = true;
    }
}

// Already in 120ths, and may be part of a notch: a fine wheel can send 30 for a quarter.
void WaylandPointer::axisValue120(void* data, wl_pointer*, std::uint32_t which, int32_t value120) {
    auto* self = static_cast<WaylandPointer*>(data);
    if (which == WL_POINTER_AXIS_VERTICAL_SCROLL) {
        self->wheel120_ += value120;
        self->wheelCounted_ = true;
    }
}

// Also ends groups that held only motion or a button; the totals are then 0 and sendWheel routes
// nothing.
void WaylandPointer::frame(void* data, wl_pointer*) {
    static_cast<WaylandPointer*>(data)->sendWheel();
}

void WaylandPointer::sendWheel() {
    // A notch usually arrives with a distance as well, so only one of them is used, and the count
    // wins. Without a count, a distance of 15 gives 15 / 10 * 120 = 180, a notch and a half.
    const int down120 = wheelCounted_
                            ? wheel120_
                            : static_cast<int>(std::lround(wheelDistance_ / distancePerNotch *
                                                           wheelNotch));
    // Cleared before the focus check, so that scrolling over no window of ours is not added to the
    // next window's first step.
    wheel120_ = 0;
    wheelCounted_ = false;
    wheelDistance_ = 0;
    // The sign is turned here: 120 downwards is routed as -120. A distance too small to round to
    // 1, such as 0.04 (0.48 of a 120th), is dropped and not carried over.
    if (down120 != 0 && focus_ != nullptr) {
        route_({InputEvent::Kind::wheel, focus_, x_, y_, -down120, false, 0}, 0);
    }
}

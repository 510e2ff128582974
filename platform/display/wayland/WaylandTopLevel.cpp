// The first commit of a new surface carries no buffer: the compositor answers with a
// configure, and only once that is acknowledged may a buffer be attached. Later
// configures (focus, the desktop's states) are acknowledged with a bare commit, since the
// window keeps the size the program set. Buffers are drawn at the interface scale and
// say so with set_buffer_scale; where the viewporter is offered the surface is shown at
// its logical size through a viewport as well, which fractional scales need.
#include "platform/display/wayland/WaylandTopLevel.h"

#include "platform/display/wayland/DamageRects.h"
#include "platform/display/wayland/ToplevelTitle.h"
#include "platform/window/DisplayBackend.h"

#include <algorithm>
#include <cstdint>

namespace {

const char* const appId = "tolvan";

// Minimum size, maximum size and viewport destination pass through here. A viewport destination of
// zero or less is a protocol error, and a zero minimum or maximum means no limit, so a width of 0
// goes out as 1.
int logical(int value) {
    return std::clamp(value, 1, 32767);
}

} // namespace

// Until a compositor says otherwise, the client draws the frame exactly when no decoration manager
// exists. framed_ has to be set before createSurface, because applySize adds the insets that
// depend on it. A window that starts hidden gets no Wayland objects until apply shows it.
WaylandTopLevel::WaylandTopLevel(WaylandGlobals& globals, HWND top, const TopLevelLook& look,
                                 const Events& events)
    : globals_(globals), top_(top), events_(events), shown_(look),
      framed_(globals.decorations == nullptr) {
    if (shown_.visible) {
        createSurface();
    }
}

WaylandTopLevel::~WaylandTopLevel() {
    destroySurface();
}

void WaylandTopLevel::createSurface() {
    // libwayland keeps the pointer to a listener instead of copying it, so the listeners are
    // static and outlive every surface. Each gets this as its data, which the static handlers cast
    // back.
    static const wl_surface_listener surfaceListener = {.enter = entered, .leave = left};
    static const xdg_surface_listener xdgListener = {.configure = configured};
    // The two null handlers belong to events that exist only from versions 4 and 5 of
    // xdg_toplevel. libwayland aborts when an event meets a null handler, so binding the shell at
    // such a version needs real handlers here.
    static const xdg_toplevel_listener toplevelListener = {.configure = toplevelStates,
                                                           .close = toplevelClose,
                                                           .configure_bounds = nullptr,
                                                           .wm_capabilities = nullptr};
    surface_ = wl_compositor_create_surface(globals_.compositor);
    wl_surface_add_listener(surface_, &surfaceListener, this);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(globals_.wmBase, surface_);
    xdg_surface_add_listener(xdgSurface_, &xdgListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
    xdg_toplevel_set_app_id(toplevel_, appId);
    applyTitle();
    applySize();
    // The decoration is asked for before the first commit, so that the answer can settle the
    // insets before any buffer is drawn. Server-side mode is only a request; decorated hears the
    // outcome.
    if (globals_.decorations != nullptr) {
        decoration_ =
            zxdg_decoration_manager_v1_get_toplevel_decoration(globals_.decorations, toplevel_);
        static const zxdg_toplevel_decoration_v1_listener decorationListener = {.configure =
                                                                                    decorated};
        zxdg_toplevel_decoration_v1_add_listener(decoration_, &decorationListener, this);
        zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    if (globals_.viewporter != nullptr) {
        viewport_ = wp_viewporter_get_viewport(globals_.viewporter, surface_);
    }
    if (globals_.fractionalScale != nullptr) {
        static const wp_fractional_scale_v1_listener fractionalListener = {.preferred_scale =
                                                                               preferredScale};
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(globals_.fractionalScale,
                                                                          surface_);
        wp_fractional_scale_v1_add_listener(fractional_, &fractionalListener, this);
    }
    // A new surface starts unconfigured and at buffer scale 1, whatever the last one had. Were
    // bufferScale_ left at 2, sendWaiting would see no change and never tell the new surface its
    // scale.
    configured_ = false;
    bufferScale_ = 1;
    wl_surface_commit(surface_);
}

// Objects go in reverse order of dependence: the extras built on the surface or toplevel first,
// then the toplevel, its xdg_surface and last the wl_surface. The protocol makes it an error to
// destroy a role's base before the role. Calling this without a surface does nothing, so the
// destructor can call it for a hidden window.
void WaylandTopLevel::destroySurface() {
    if (surface_ == nullptr) {
        return;
    }
    // A callback still pending is destroyed here, so frameDone can't run later with a stale
    // pointer. Clearing the pointer also keeps the next surface from waiting for a frame event
    // that never comes.
    if (frameCallback_ != nullptr) {
        wl_callback_destroy(frameCallback_);
        frameCallback_ = nullptr;
    }
    if (fractional_ != nullptr) {
        wp_fractional_scale_v1_destroy(fractional_);
        fractional_ = nullptr;
    }
    if (viewport_ != nullptr) {
        wp_viewport_destroy(viewport_);
        viewport_ = nullptr;
    }
    if (decoration_ != nullptr) {
        zxdg_toplevel_decoration_v1_destroy(decoration_);
        decoration_ = nullptr;
    }
    xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdgSurface_);
    wl_surface_destroy(surface_);
    toplevel_ = nullptr;
    xdgSurface_ = nullptr;
    surface_ = nullptr;
    configured_ = false;
    // The buffers the old surface held are let go of with it; new ones start clean.
    buffers_.reset();
    // The outputs and the preferred scale were reported for the old surface. The next one hears
    // its own, and until then scaleReport falls back on the scales of all outputs.
    entered_.clear();
    preferred120_ = 0;
}

void WaylandTopLevel::apply(const TopLevelLook& look) {
    // The new look is stored first because applyTitle, applySize, insets and framed all read
    // shown_. The old copy serves only to find what differs.
    const TopLevelLook before = shown_;
    shown_ = look;
    if (look.visible != before.visible) {
        if (look.visible) {
            createSurface();
        } else {
            destroySurface();
        }
        // Nothing more is needed after a change of visibility: createSurface has sent the title
        // and size from shown_, and after destroySurface nothing is left to update. Changes made
        // while hidden are just stored and reach the compositor the same way.
        return;
    }
    if (surface_ == nullptr) {
        return;
    }
    if (look.title != before.title) {
        applyTitle();
        frameChanged();
    }
    if (look.captioned != before.captioned) {
        frameChanged();
        addWholeImage();
    }
    // The caption counts as a size change because the insets depend on it: with a client-drawn
    // frame, the outer size grows or shrinks although the client area stays the same.
    if (look.width != before.width || look.height != before.height ||
        look.captioned != before.captioned) {
        applySize();
        wl_surface_commit(surface_); // the next frame brings the image at its new size
    }
}

void WaylandTopLevel::applyTitle() {
    xdg_toplevel_set_title(toplevel_, toplevelTitle(shown_.title).c_str());
}

void WaylandTopLevel::applySize() {
    // The window keeps the size the program gives it: the desktop offers no resizing.
    const FrameInsets in = insets();
    const int w = logical(shown_.width + in.left + in.right);
    const int h = logical(shown_.height + in.top + in.bottom);
    xdg_toplevel_set_min_size(toplevel_, w, h);
    xdg_toplevel_set_max_size(toplevel_, w, h);
}

FrameInsets WaylandTopLevel::insets() const {
    return framed() ? ClientFrame::insets() : FrameInsets{0, 0, 0, 0};
}

// What waits is kept in buffer coordinates: the image's, shifted by the frame's insets.
void WaylandTopLevel::addDamage(const PresentedFrame& frame) {
    cairo_surface_t* image = backingImage(top_);
    if (image == nullptr) {
        return;
    }
    const int scale = interfaceScale();
    const FrameInsets in = insets();
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    for (const BufferRect& r : damagedRects(frame, w, h)) {
        // The rectangle is already in image pixels, so only the inset is scaled. With a left inset
        // of 4 at scale 2, damage at x 10 lands at x 18 in the buffer.
        const int x = r.x + in.left * scale;
        const int y = r.y + in.top * scale;
        waiting_.add(RECT{x, y, x + r.width, y + r.height});
    }
}

void WaylandTopLevel::addWholeImage() {
    waiting_.add(RECT{0, 0, 1 << 20, 1 << 20}); // clipped to the buffer when sent
}

void WaylandTopLevel::frameChanged() {
    if (!framed()) {
        return;
    }
    // Raising the version makes the frame in both buffers out of date, and each is repainted when
    // drawInto next picks it. The four strips cover only the frame, so a new title or a pushed
    // button causes no damage inside the client area.
    ++frameVersion_;
    const int scale = interfaceScale();
    const FrameInsets in = insets();
    // Where the client area ends in buffer pixels: a left inset of 4 and a width of 200 at scale 2
    // put the right strip at x 408. The strips run far past the buffer and are clipped in
    // drawInto.
    const int right = (in.left + shown_.width) * scale;
    const int bottom = (in.top + shown_.height) * scale;
    const int big = 1 << 20;
    waiting_.add(RECT{0, 0, big, in.top * scale});
    waiting_.add(RECT{0, 0, in.left * scale, big});
    waiting_.add(RECT{right, 0, big, big});
    waiting_.add(RECT{0, bottom, big, big});
}

void WaylandTopLevel::sendWaiting(bool unpaced) {
    // Before the first configure no buffer may be attached. A pending frame callback holds back a
    // paced send, while the damage keeps gathering in waiting_ for a later call.
    if (surface_ == nullptr || !configured_ || waiting_.empty() ||
        (frameCallback_ != nullptr && !unpaced)) {
        return;
    }
    int index = -1;
    std::vector<BufferRect> damage;
    if (!drawInto(index, damage)) {
        return;
    }
    wl_surface_attach(surface_, buffers_->buffer(index), 0, 0);
    const int scale = interfaceScale();
    // Attach, scale, destination, damage and the frame request are all pending state that takes
    // effect together at the commit below, so a buffer never shows at the previous scale.
    if (scale != bufferScale_) {
        wl_surface_set_buffer_scale(surface_, scale);
        bufferScale_ = scale;
    }
    if (viewport_ != nullptr) {
        const FrameInsets in = insets();
        wp_viewport_set_destination(viewport_, logical(shown_.width + in.left + in.right),
                                    logical(shown_.height + in.top + in.bottom));
    }
    if (wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        for (const BufferRect& r : damage) {
            wl_surface_damage_buffer(surface_, r.x, r.y, r.width, r.height);
        }
    } else {
        // An older compositor takes damage in surface coordinates only: all of it.
        wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
    }
    // An unpaced send may come while a callback is still pending. That one is kept, so there is at
    // most one at a time and frameCallback_ never loses track of another.
    if (frameCallback_ == nullptr) {
        static const wl_callback_listener frameListener = {.done = frameDone};
        frameCallback_ = wl_surface_frame(surface_);
        wl_callback_add_listener(frameCallback_, &frameListener, this);
    }
    wl_surface_commit(surface_);
    buffers_->attached(index);
}

// Brings a free buffer up to date: what changed since it was last drawn, which covers
// what changed since the last commit (damage), from the backing image, and the frame
// when it holds an older one. False when no buffer is free or the image cannot be read;
// what waits then stays waiting.
bool WaylandTopLevel::drawInto(int& index, std::vector<BufferRect>& damage) {
    cairo_surface_t* image = backingImage(top_);
    // copyStale copies raw pixels into buffers that are painted as ARGB32, so an image of another
    // type or format is refused.
    if (image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    const int scale = interfaceScale();
    const FrameInsets in = insets();
    const int w = cairo_image_surface_get_width(image) + (in.left + in.right) * scale;
    const int h = cairo_image_surface_get_height(image) + (in.top + in.bottom) * scale;
    // The buffer size follows the image, not shown_: an image 400 wide at scale 2 with insets of 4
    // on both sides needs 416. Fresh buffers hold nothing, so framePainted_ goes back to 0, a
    // version frameVersion_ starts above, and the whole area is marked as waiting.
    if (buffers_ == nullptr || buffers_->width() != w || buffers_->height() != h) {
        std::string error;
        buffers_ = std::make_unique<ShmBuffers>(globals_.shm, w, h, error);
        framePainted_ = {};
        if (!buffers_->usable()) {
            buffers_.reset();
            return false;
        }
        addWholeImage();
    }
    // A free buffer is looked for before waiting_.take() empties the damage. The other way round,
    // a send that finds both buffers busy would lose it.
    index = buffers_->free();
    if (index < 0) {
        return false;
    }
    damage = damagedRects(waiting_.take(), w, h);
    // New damage is marked stale without naming a buffer, then taken for the chosen one alone. The
    // buffer not drawn now catches up on its own turn, so its copy may cover more than this
    // commit's damage.
    for (const BufferRect& r : damage) {
        buffers_->markStale(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    }
    if (framed() && framePainted_[static_cast<unsigned>(index)] != frameVersion_) {
        paintFrame(index, w, h);
    }
    copyStale(image, index, damagedRects(buffers_->takeStale(index), w, h));
    return true;
}

// The stale rectangles (buffer coordinates) that lie on the client area, from the image.
void WaylandTopLevel::copyStale(cairo_surface_t* image, int index,
                                const std::vector<BufferRect>& stale) {
    const int scale = interfaceScale();
    const FrameInsets in = insets();
    const int dx = in.left * scale;
    const int dy = in.top * scale;
    PresentedFrame client;
    for (const BufferRect& r : stale) {
        // This undoes the shift made in addDamage. With dx 8, a stale rectangle from x 0 to 50
        // becomes -8 to 42, and damagedRects cuts it to 0 to 42, which leaves the frame's pixels
        // alone.
        client.rects.push_back(RECT{r.x - dx, r.y - dy, r.x - dx + r.width, r.y - dy + r.height});
    }
    // Cairo requires a flush before a surface's pixels are read directly, so that pending drawing
    // is in them.
    cairo_surface_flush(image);
    copyRects({cairo_image_surface_get_data(image), cairo_image_surface_get_stride(image)},
              {buffers_->pixels(index), buffers_->stride()},
              damagedRects(client, cairo_image_surface_get_width(image),
                           cairo_image_surface_get_height(image)),
              dx, dy);
}

void WaylandTopLevel::paintFrame(int index, int width, int height) {
    // The cairo surface wraps the buffer's own memory, so painting goes straight into what the
    // compositor will read, and destroying it frees no pixels. The client area is left out of the
    // painting; copyStale fills it.
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        buffers_->pixels(index), CAIRO_FORMAT_ARGB32, width, height, buffers_->stride());
    frame_.paint(target, shown_.title, shown_.width, shown_.height, interfaceScale(), active_,
                 presses_.closePushed());
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    framePainted_[static_cast<unsigned>(index)] = frameVersion_;
}

void WaylandTopLevel::configured(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    xdg_surface_ack_configure(surface, serial);
    // The first configure is not answered with a commit here, since the commit that carries the
    // first buffer will do it. Marking the whole image as waiting ensures there is something to
    // send.
    if (!self->configured_) {
        self->configured_ = true;
        self->addWholeImage(); // the display sends it after this dispatch
        return;
    }
    wl_surface_commit(self->surface_);
}

// A suggested size is no concern of a window of fixed size; whether it is the active
// window is, for the frame's caption and for the window manager.
void WaylandTopLevel::toplevelStates(void* data, xdg_toplevel*, int32_t, int32_t,
                                     wl_array* states) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    bool active = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    // The array's size is in bytes and each state takes four, so a size of 8 means two states. An
    // empty array means the window is not active.
    for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
        active = active || state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
    }
    // Configures also arrive for other reasons, so the caption is repainted and the program told
    // only when the active state really flips.
    if (active != self->active_) {
        self->active_ = active;
        self->frameChanged();
        if (self->events_.activated) {
            self->events_.activated(self->top_, active);
        }
    }
}

// Without a client-drawn frame, surface and client coordinates are the same and the event goes on
// unchanged. With one, framePointer decides who gets it.
void WaylandTopLevel::pointerEvent(InputEvent event, std::uint32_t serial, PendingInput& queue) {
    if (!framed()) {
        queue.push(event);
        return;
    }
    framePointer(event, serial, queue);
}

void WaylandTopLevel::framePointer(const InputEvent& event, std::uint32_t serial,
                                   PendingInput& queue) {
    InputEvent forClient = event;
    switch (presses_.route(event, shown_.width, shown_.height, forClient)) {
    case FramePresses::Action::toClient:
        queue.push(forClient);
        break;
    case FramePresses::Action::move:
        // The compositor carries out the move itself and needs the seat and the serial of the
        // press that began it. Without a seat the press has no effect.
        if (globals_.seat != nullptr) {
            xdg_toplevel_move(toplevel_, globals_.seat, serial);
        }
        break;
    case FramePresses::Action::close:
        // The button is marked for repainting before the program is asked to close, because it may
        // keep the window open. The window is not destroyed here.
        frameChanged();
        if (events_.closeRequested) {
            events_.closeRequested(top_);
        }
        break;
    case FramePresses::Action::pushChanged:
        frameChanged();
        break;
    case FramePresses::Action::none:
        break;
    }
}

// The compositor may still leave the frame to us; it says so before the first configure.
void WaylandTopLevel::decorated(void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    const bool framed = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
    if (framed == self->framed_) {
        return;
    }
    // A captioned window's insets change with the mode, so the fixed size is sent again and
    // drawInto makes buffers of the new size, with the frame painted afresh if it is now the
    // client's.
    self->framed_ = framed;
    self->applySize();
    self->addWholeImage();
}

void WaylandTopLevel::toplevelClose(void* data, xdg_toplevel*) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    if (self->events_.closeRequested) {
        self->events_.closeRequested(self->top_);
    }
}

void WaylandTopLevel::entered(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    // An output is kept once however often it is reported, so that a single erase in left is
    // enough to forget it.
    if (std::find(self->entered_.begin(), self->entered_.end(), output) == self->entered_.end()) {
        self->entered_.push_back(output);
    }
    self->events_.scaleMayHaveChanged(self->top_);
}

void WaylandTopLevel::left(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    std::erase(self->entered_, output);
    self->events_.scaleMayHaveChanged(self->top_);
}

void WaylandTopLevel::preferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    // The value is in 120ths: 180 means 1.5, which chooseWaylandScale rounds up to 2, and the
    // viewport then shows the larger buffer at the logical size.
    self->preferred120_ = scale;
    self->events_.scaleMayHaveChanged(self->top_);
}

void WaylandTopLevel::frameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* self = static_cast<WaylandTopLevel*>(data);
    wl_callback_destroy(callback);
    // Nothing is sent from here. Clearing the pointer only lets the next paced sendWaiting
    // through.
    self->frameCallback_ = nullptr;
}

ScaleReport WaylandTopLevel::scaleReport() const {
    ScaleReport report;
    for (wl_output* o : entered_) {
        // An output the globals no longer know is passed over. If none is left, chooseWaylandScale
        // goes by all outputs, as it does before the surface has entered one.
        if (const WaylandOutput* output = globals_.outputOf(o)) {
            report.enteredOutputScales.push_back(output->scale);
        }
    }
    report.allOutputScales = globals_.allScales();
    report.preferred120 = preferred120_;
    return report;
}

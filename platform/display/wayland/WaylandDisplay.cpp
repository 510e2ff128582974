// Every wait goes the same way: dispatch what libwayland has already queued (it would
// never stir the descriptor), send the frames that became due, flush, poll, read,
// dispatch. Handlers only note what they hear: input goes to the display's own queue,
// frame callbacks and releases make frames due, and only the close button reaches the
// window manager at once. A wait outside the loop therefore serves the connection in
// full without delivering any input to the program.
#include "platform/display/wayland/WaylandDisplay.h"

#include "platform/core/PollSources.h"
#include "platform/display/TopLevelLook.h"
#include "platform/display/wayland/WaylandBackend.h"
#include "platform/display/wayland/WaylandConnection.h"
#include "platform/display/wayland/WaylandScale.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A compositor that takes longer than this to answer a round trip at start is taken for
// one that will never answer.
constexpr int answerBoundMs = 1000;
// How long a wait outside the loop lets another program's read of our selection go on
// before it looks at its own descriptors again.
constexpr int transferSliceMs = 5;

std::string connectFailure(const char* name) {
    const char* shown = name != nullptr ? name : std::getenv("WAYLAND_DISPLAY");
    return std::string("cannot connect to the Wayland compositor \"") +
           (shown != nullptr ? shown : "wayland-0") + "\"";
}

} // namespace

std::unique_ptr<DisplayBackend> openWaylandDisplay(std::string& error) {
    return WaylandDisplay::open(nullptr, answerBoundMs, error);
}

std::unique_ptr<WaylandDisplay> WaylandDisplay::open(const char* displayName, int answerMs,
                                                     std::string& error) {
    wl_display* display = wl_display_connect(displayName);
    if (display == nullptr) {
        error = connectFailure(displayName);
        return nullptr;
    }
    std::unique_ptr<WaylandDisplay> backend(new WaylandDisplay(display));
    // The first round trip brings the globals, the second what the outputs say of
    // themselves, so the scale is known before the first window is made.
    if (!roundtripWithin(display, answerMs) || !roundtripWithin(display, answerMs)) {
        error = connectFailure(displayName) + ": it does not answer";
        return nullptr;
    }
    const WaylandGlobals& g = *backend->globals_;
    if (g.compositor == nullptr || g.shm == nullptr || g.wmBase == nullptr) {
        error = connectFailure(displayName) + ": it offers no desktop windows (xdg_wm_base)";
        return nullptr;
    }
    if (g.seat != nullptr) {
        backend->selections_ = std::make_unique<WaylandSelections>(
            display, g.seat, g.dataDevices, g.primarySelections);
    }
    backend->scaleMayHaveChanged();
    return backend;
}

WaylandDisplay::WaylandDisplay(wl_display* display)
    : connection_(display), display_(display),
      globals_(std::make_unique<WaylandGlobals>(display)) {
    globals_->seatBound = [this](wl_seat* seat) {
        static const wl_seat_listener listener = {
            .capabilities =
                [](void* data, wl_seat*, std::uint32_t caps) {
                    static_cast<WaylandDisplay*>(data)->seatCapabilities(caps);
                },
            .name = [](void*, wl_seat*, const char*) {}};
        wl_seat_add_listener(seat, &listener, this);
    };
    globals_->outputsChanged = [this] { scaleMayHaveChanged(); };
}

WaylandDisplay::~WaylandDisplay() {
    selections_.reset();
    topLevels_.clear();
    pointer_.reset();
    keyboard_.reset();
    wl_display_flush(display_);
}

void WaylandDisplay::seatCapabilities(std::uint32_t capabilities) {
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasPointer && pointer_ == nullptr) {
        pointer_ = std::make_unique<WaylandPointer>(
            wl_seat_get_pointer(globals_->seat), globals_->shm, globals_->compositor,
            [this](const InputEvent& e, std::uint32_t serial) {
                auto found = topLevels_.find(e.top);
                if (found != topLevels_.end()) {
                    found->second->pointerEvent(e, serial, pending_);
                }
            },
            [this](wl_surface* s) { return topOf(s); });
        pointer_->serialSeen = [this](std::uint32_t serial) { noteSerial(serial); };
        pointer_->showBusy(busy_);
    } else if (!hasPointer) {
        pointer_.reset();
    }
    // The keyboard itself outlives the seat's keyboard: keys queued before it went are
    // still read in, and a keyboard that comes back continues it.
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && keyboard_ == nullptr) {
        keyboard_ = std::make_unique<WaylandKeyboard>(wl_seat_get_keyboard(globals_->seat),
                                                      pending_,
                                                      [this](wl_surface* s) { return topOf(s); });
        keyboard_->serialSeen = [this](std::uint32_t serial) { noteSerial(serial); };
    } else if (hasKeyboard && !keyboard_->attached()) {
        keyboard_->attach(wl_seat_get_keyboard(globals_->seat));
    } else if (!hasKeyboard && keyboard_ != nullptr) {
        keyboard_->detach();
    }
}

void WaylandDisplay::noteSerial(std::uint32_t serial) {
    if (selections_ != nullptr) {
        selections_->inputSerial(serial);
    }
}

bool WaylandDisplay::deliverQueued() {
    return pending_.deliverAll([this](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::move) {
            // The keyboard's modifiers as they stood when the move came, in order.
            inputMouseMove(e.top, e.x, e.y, keyboard_ ? keyboard_->pointerKeyState() : 0);
            return true;
        }
        return keyboard_ != nullptr && keyboard_->deliver(e);
    });
}

int WaylandDisplay::untilRepeat(int waitMs) const {
    const int repeat = keyboard_ != nullptr ? keyboard_->msUntilRepeat() : -1;
    if (repeat < 0) {
        return waitMs;
    }
    return waitMs < 0 ? repeat : std::min(waitMs, repeat);
}

// TOLVAN_SCALE wins. Otherwise the scale is the compositor's: before the first window,
// that of the densest output; once windows exist, that of the outputs they are on (or
// the scale they are asked to prefer), taken up the next time the loop waits.
void WaylandDisplay::scaleMayHaveChanged() {
    if (scaleFromEnvironment() != 0) {
        setInterfaceScale(scaleFromEnvironment());
        return;
    }
    if (!windowsMade_) {
        ScaleReport report;
        report.allOutputScales = globals_->allScales();
        setInterfaceScale(chooseWaylandScale(report));
        return;
    }
    int wanted = 0;
    for (const auto& [top, topLevel] : topLevels_) {
        if (topLevel->surface() != nullptr) {
            wanted = std::max(wanted, chooseWaylandScale(topLevel->scaleReport()));
        }
    }
    wantedScale_ = std::min(wanted, maxInterfaceScale);
}

// The window manager draws at a new scale when a top-level window's frame changes: its
// image is made again at the new size and painted whole, so each window is told so, from
// the loop and never from inside a dispatch or a wait outside it.
void WaylandDisplay::rescaleIfWanted() {
    if (wantedScale_ == 0 || wantedScale_ == interfaceScale()) {
        return;
    }
    setInterfaceScale(wantedScale_);
    std::vector<HWND> tops;
    for (const auto& [top, topLevel] : topLevels_) {
        tops.push_back(top);
    }
    for (HWND top : tops) {
        SetWindowPos(top, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RedrawWindow(top, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void WaylandDisplay::topLevelCreated(HWND top) {
    if (topLevels_.count(top) != 0) {
        topLevelChanged(top);
        return;
    }
    windowsMade_ = true;
    WaylandTopLevel::Events events;
    events.closeRequested = [this](HWND t) {
        inputCloseRequest(t);
        passedOn_ = true;
    };
    events.scaleMayHaveChanged = [this](HWND) { scaleMayHaveChanged(); };
    events.activated = [this](HWND t, bool active) {
        pending_.push({InputEvent::Kind::activate, t, 0, 0, 0, active, 0});
    };
    topLevels_[top] = std::make_unique<WaylandTopLevel>(*globals_, top,
                                                        readTopLevelLook(top, nullptr), events);
    wl_display_flush(display_);
}

void WaylandDisplay::topLevelChanged(HWND top) {
    auto found = topLevels_.find(top);
    if (found == topLevels_.end()) {
        return;
    }
    found->second->apply(readTopLevelLook(top, &found->second->shown()));
    wl_display_flush(display_);
}

void WaylandDisplay::topLevelDestroyed(HWND top) {
    topLevels_.erase(top);
    wl_display_flush(display_);
}

void WaylandDisplay::present(HWND top, const PresentedFrame& frame) {
    auto found = topLevels_.find(top);
    if (found == topLevels_.end()) {
        return;
    }
    found->second->addDamage(frame);
    found->second->sendWaiting(false);
    wl_display_flush(display_);
}

void WaylandDisplay::sendAll(bool unpaced) {
    for (auto& [top, topLevel] : topLevels_) {
        topLevel->sendWaiting(unpaced);
    }
}

void WaylandDisplay::dispatchQueued() {
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            connectionLost();
        }
    }
}

void WaylandDisplay::flush(short& events) {
    if (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display_);
            connectionLost();
        }
        events |= POLLOUT; // the socket is full: the rest goes when it drains
    }
}

void WaylandDisplay::pump(int waitMs, bool forLoop, bool& sourcesRan) {
    dispatchQueued(); // the read is prepared from here on
    sendAll(false);
    short events = POLLIN;
    flush(events);
    if (forLoop && !pending_.empty()) {
        wl_display_cancel_read(display_); // input is there for the loop: no waiting
        return;
    }
    std::vector<pollfd> fds{{wl_display_get_fd(display_), events, 0}};
    if (selections_ != nullptr) {
        selections_->pollDescriptors(fds);
    }
    const auto count = static_cast<nfds_t>(fds.size());
    if (forLoop) {
        pollWithSources(fds.data(), count, waitMs, sourcesRan);
    } else {
        poll(fds.data(), count, waitMs);
    }
    if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) {
            connectionLost();
        }
    } else {
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) {
        connectionLost();
    }
    if (selections_ != nullptr) {
        selections_->servePending();
    }
    sendAll(false);
}

void WaylandDisplay::waitForInput(int timeoutMs) {
    showBusy(false); // the loop runs again
    rescaleIfWanted();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            wait = static_cast<int>(std::max<long>(left.count(), 0));
        }
        bool sourcesRan = false;
        pump(untilRepeat(wait), true, sourcesRan);
        bool delivered = deliverQueued() || passedOn_;
        passedOn_ = false;
        if (keyboard_ != nullptr && keyboard_->msUntilRepeat() == 0) {
            keyboard_->repeatIfDue();
            delivered = true;
        }
        wl_display_flush(display_);
        if (delivered || sourcesRan || wait == 0) {
            return; // what the sources posted waits in the window manager's queue
        }
        if (timeoutMs >= 0 && Clock::now() >= deadline) {
            return;
        }
    }
}

bool WaylandDisplay::inputWaiting() {
    if (!pending_.empty()) {
        return true;
    }
    if (wl_display_prepare_read(display_) != 0) {
        return true; // read already; the next wait dispatches it at once
    }
    wl_display_cancel_read(display_);
    return false;
}

int WaylandDisplay::blockingBegan() {
    // Everything drawn is shown before the wait, whether or not the compositor has asked
    // for the next frame yet.
    sendAll(true);
    showBusy(true);
    wl_display_flush(display_);
    return wl_display_get_fd(display_);
}

bool WaylandDisplay::serviceWhileBlocked() {
    // Also called while the thread is busy between waits: the descriptor may have nothing
    // to read, so nothing here may block long. Input already queued for the loop does not
    // stop the read: a close request may come after it. Another program still reading our
    // selection is served a few milliseconds at a time: its pipe does not stir the
    // descriptor that the wait watches.
    std::vector<pollfd> transfers;
    if (selections_ != nullptr) {
        selections_->pollDescriptors(transfers);
    }
    bool sourcesRan = false;
    pump(transfers.empty() ? 0 : transferSliceMs, false, sourcesRan);
    wl_display_flush(display_);
    transfers.clear();
    if (selections_ != nullptr) {
        selections_->pollDescriptors(transfers);
    }
    return !transfers.empty();
}

bool WaylandDisplay::setClipboardText(const std::u16string& text) {
    return selections_ != nullptr && selections_->setClipboardText(text);
}

bool WaylandDisplay::getClipboardText(std::u16string& text) {
    return selections_ != nullptr && selections_->getClipboardText(text);
}

bool WaylandDisplay::setPrimaryText(const std::u16string& text) {
    return selections_ != nullptr && selections_->setPrimaryText(text);
}

bool WaylandDisplay::getPrimaryText(std::u16string& text) {
    return selections_ != nullptr && selections_->getPrimaryText(text);
}

void WaylandDisplay::showBusy(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    if (pointer_ != nullptr) {
        pointer_->showBusy(busy);
    }
}

HWND WaylandDisplay::topOf(wl_surface* surface) const {
    for (const auto& [top, topLevel] : topLevels_) {
        if (topLevel->surface() == surface) {
            return top;
        }
    }
    return nullptr;
}

// Losing the compositor (it ended, or it cut us off for a protocol error) leaves nothing
// to show and no input to wait for: the process ends, in one line in its own words, and
// runs no destructor that could talk to the dead connection again.
void WaylandDisplay::connectionLost() const {
    const int code = wl_display_get_error(display_);
    std::fprintf(stderr, "tolvan: the connection to the Wayland compositor was lost (%s)\n",
                 std::strerror(code != 0 ? code : EPIPE));
    std::fflush(nullptr);
    std::_Exit(1);
}

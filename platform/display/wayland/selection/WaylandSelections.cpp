// The managers belong to the display and stay on its queue; what the selections make
// through them is made through wrappers that point at the selections' queue, so the new
// objects never receive an event on the wrong one.
#include "platform/display/wayland/selection/WaylandSelections.h"

#include "platform/display/DesktopText.h"
#include "platform/display/wayland/selection/ClipboardChannel.h"
#include "platform/display/wayland/selection/PrimaryChannel.h"

namespace {

// Text going out gets the desktop's line ends and is passed to a channel with the latest input
// serial; text coming in takes the way back. Both channels share one event queue and one set of
// outgoing transfers, and servePending moves both along. A channel exists only when there is a
// seat, a queue and a wrapper for its manager, and without it the calls answer false.
wl_proxy* wrapperOn(void* manager, wl_event_queue* queue) {
    if (manager == nullptr || queue == nullptr) {
        return nullptr;
    }
    auto* wrapper = static_cast<wl_proxy*>(wl_proxy_create_wrapper(manager));
    if (wrapper != nullptr) {
        wl_proxy_set_queue(wrapper, queue);
    }
    return wrapper;
}

bool setText(SelectionChannel* channel, const std::u16string& text, uint32_t serial) {
    return channel != nullptr && channel->set(desktopLineEnds(text), serial);
}

// The channel fills a local string, so the caller's text is untouched when reading fails.
bool getText(SelectionChannel* channel, std::u16string& text) {
    std::u16string desktop;
    if (channel == nullptr || !channel->get(desktop)) {
        return false;
    }
    text = windowLineEnds(desktop);
    return true;
}

} // namespace

WaylandSelections::WaylandSelections(wl_display* display, wl_seat* seat,
                                     wl_data_device_manager* dataManager,
                                     zwp_primary_selection_device_manager_v1* primaryManager)
    : display_(display), queue_(display != nullptr ? wl_display_create_queue(display) : nullptr) {
    // Without a seat the wrappers and channels stay null, but the queue exists already and the
    // destructor still destroys it.
    if (seat == nullptr) {
        return;
    }
    dataManager_ = wrapperOn(dataManager, queue_);
    primaryManager_ = wrapperOn(primaryManager, queue_);
    if (dataManager_ != nullptr) {
        clipboard_ = std::make_unique<ClipboardChannel>(
            display_, queue_, transfers_, reinterpret_cast<wl_data_device_manager*>(dataManager_),
            seat);
    }
    if (primaryManager_ != nullptr) {
        primary_ = std::make_unique<PrimaryChannel>(
            display_, queue_, transfers_,
            reinterpret_cast<zwp_primary_selection_device_manager_v1*>(primaryManager_), seat);
    }
}

WaylandSelections::~WaylandSelections() {
    // The order matters: the channels destroy proxies that live on queue_, so they go first, then
    // the wrappers, and the queue last. Left to the members' own destruction, the channels would
    // go after this body, when the queue is already gone.
    clipboard_.reset();
    primary_.reset();
    for (wl_proxy* wrapper : {dataManager_, primaryManager_}) {
        if (wrapper != nullptr) {
            wl_proxy_wrapper_destroy(wrapper);
        }
    }
    if (queue_ != nullptr) {
        wl_event_queue_destroy(queue_);
    }
}

bool WaylandSelections::setClipboardText(const std::u16string& text) {
    // The serial is 0 until inputSerial has been called.
    return setText(clipboard_.get(), text, serial_);
}

bool WaylandSelections::getClipboardText(std::u16string& text) {
    return getText(clipboard_.get(), text);
}

bool WaylandSelections::setPrimaryText(const std::u16string& text) {
    return setText(primary_.get(), text, serial_);
}

bool WaylandSelections::getPrimaryText(std::u16string& text) {
    return getText(primary_.get(), text);
}

void WaylandSelections::pollDescriptors(std::vector<pollfd>& fds) const {
    transfers_.pollDescriptors(fds);
}

void WaylandSelections::servePending() {
    if (queue_ != nullptr) {
        // This runs the handlers of events already read and does not read the socket. It comes
        // before serve() so that a transfer started by a send request here is served in the same
        // call.
        wl_display_dispatch_queue_pending(display_, queue_);
    }
    transfers_.serve();
}

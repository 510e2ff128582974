// The listeners hand each event to the shared channel.
#include "platform/display/wayland/selection/PrimaryChannel.h"

namespace {

// Requests come down from SelectionChannel through the overrides, which cast the generic wl_proxy
// back to the protocol's own type and make the call. Events come up through three static listener
// tables, whose data pointer is the channel, and go on to the base class, which keeps all the
// selection state. A listener is attached to the device at construction, to a source when it is
// created and to an offer as it is introduced.
wl_proxy* asProxy(void* object) {
    return static_cast<wl_proxy*>(object);
}

} // namespace

PrimaryChannel::PrimaryChannel(wl_display* display, wl_event_queue* queue,
                               OutgoingTransfers& transfers,
                               zwp_primary_selection_device_manager_v1* manager, wl_seat* seat)
    : SelectionChannel(display, queue, transfers), manager_(manager),
      device_(zwp_primary_selection_device_manager_v1_get_device(manager, seat)) {
    if (device_ != nullptr) {
        // The listener keeps this pointer, so the channel has to stay at one address; the base
        // class forbids copying.
        zwp_primary_selection_device_v1_add_listener(device_, &deviceListener, this);
    }
}

PrimaryChannel::~PrimaryChannel() {
    // This cannot wait for the base destructor: it calls destroyOffer and destroySource, whose
    // overrides are gone by then.
    releaseAll();
    if (device_ != nullptr) {
        zwp_primary_selection_device_v1_destroy(device_);
    }
}

wl_proxy* PrimaryChannel::createSource() {
    // Without a device there is no source, so set() gives up before it reaches setSelection, which
    // uses device_ unchecked.
    zwp_primary_selection_source_v1* source =
        device_ != nullptr ? zwp_primary_selection_device_manager_v1_create_source(manager_)
                           : nullptr;
    if (source != nullptr) {
        zwp_primary_selection_source_v1_add_listener(source, &sourceListener, this);
    }
    return asProxy(source);
}

void PrimaryChannel::offerType(wl_proxy* source, const char* type) {
    zwp_primary_selection_source_v1_offer(
        reinterpret_cast<zwp_primary_selection_source_v1*>(source), type);
}

void PrimaryChannel::setSelection(wl_proxy* source, uint32_t serial) {
    zwp_primary_selection_device_v1_set_selection(
        device_, reinterpret_cast<zwp_primary_selection_source_v1*>(source), serial);
}

void PrimaryChannel::destroySource(wl_proxy* source) {
    zwp_primary_selection_source_v1_destroy(
        reinterpret_cast<zwp_primary_selection_source_v1*>(source));
}

void PrimaryChannel::receive(wl_proxy* offer, const char* type, int fd) {
    zwp_primary_selection_offer_v1_receive(reinterpret_cast<zwp_primary_selection_offer_v1*>(offer),
                                           type, fd);
}

void PrimaryChannel::destroyOffer(wl_proxy* offer) {
    zwp_primary_selection_offer_v1_destroy(
        reinterpret_cast<zwp_primary_selection_offer_v1*>(offer));
}

const zwp_primary_selection_device_v1_listener PrimaryChannel::deviceListener = {
    // data_offer
    [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
        auto* self = static_cast<PrimaryChannel*>(data);
        // The offer's types arrive as events right after this one, so the listener must be in
        // place before this handler returns, or they would be lost.
        zwp_primary_selection_offer_v1_add_listener(offer, &offerListener, self);
        self->offerIntroduced(asProxy(offer));
    },
    // selection
    [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
        // A null offer stays null through the cast and tells the base that nothing is selected
        // now.
        static_cast<PrimaryChannel*>(data)->selectionOffered(asProxy(offer));
    },
};

const zwp_primary_selection_offer_v1_listener PrimaryChannel::offerListener = {
    // offer
    [](void* data, zwp_primary_selection_offer_v1* offer, const char* type) {
        static_cast<PrimaryChannel*>(data)->offerTyped(asProxy(offer), type);
    },
};

const zwp_primary_selection_source_v1_listener PrimaryChannel::sourceListener = {
    // send
    [](void* data, zwp_primary_selection_source_v1* source, const char* type, int32_t fd) {
        // The descriptor is ours from here on: the base closes it when it refuses the request and
        // otherwise passes it to the transfers.
        static_cast<PrimaryChannel*>(data)->sendRequested(asProxy(source), type, fd);
    },
    // cancelled
    [](void* data, zwp_primary_selection_source_v1* source) {
        static_cast<PrimaryChannel*>(data)->sourceCancelled(asProxy(source));
    },
};

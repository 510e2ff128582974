// The listeners hand each event to the shared channel; the drag events only keep track
// of the drag's offer, so that it is destroyed once the drag is over.
#include "platform/display/wayland/selection/ClipboardChannel.h"

#include <unistd.h>

namespace {

// Wayland's typed objects are all wl_proxy handles underneath, so the shared channel can hold
// offers and sources as one type. Null stays null.
wl_proxy* asProxy(void* object) {
    return static_cast<wl_proxy*>(object);
}

} // namespace

// The listener keeps a raw pointer to this object, so the device must be gone before the channel
// is.
ClipboardChannel::ClipboardChannel(wl_display* display, wl_event_queue* queue,
                                   OutgoingTransfers& transfers, wl_data_device_manager* manager,
                                   wl_seat* seat)
    : SelectionChannel(display, queue, transfers), manager_(manager),
      device_(wl_data_device_manager_get_data_device(manager, seat)) {
    if (device_ != nullptr) {
        wl_data_device_add_listener(device_, &deviceListener, this);
    }
}

ClipboardChannel::~ClipboardChannel() {
    // Called here because virtual calls made from the base destructor would no longer reach this
    // class's destroyOffer and destroySource.
    releaseAll();
    if (device_ != nullptr) {
        // The release request exists only from version 2 of the interface. On an older device,
        // destroy frees the client's proxy without telling the compositor.
        if (wl_data_device_get_version(device_) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
            wl_data_device_release(device_);
        } else {
            wl_data_device_destroy(device_);
        }
    }
}

wl_proxy* ClipboardChannel::createSource() {
    // Without a device no selection could be set, so no source is made and the caller gets null.
    wl_data_source* source =
        device_ != nullptr ? wl_data_device_manager_create_data_source(manager_) : nullptr;
    if (source != nullptr) {
        wl_data_source_add_listener(source, &sourceListener, this);
    }
    return asProxy(source);
}

void ClipboardChannel::offerType(wl_proxy* source, const char* type) {
    wl_data_source_offer(reinterpret_cast<wl_data_source*>(source), type);
}

// device_ must not be null here; a source from createSource implies that it is not. The protocol
// takes a null source as clearing the selection.
void ClipboardChannel::setSelection(wl_proxy* source, uint32_t serial) {
    wl_data_device_set_selection(device_, reinterpret_cast<wl_data_source*>(source), serial);
}

void ClipboardChannel::destroySource(wl_proxy* source) {
    wl_data_source_destroy(reinterpret_cast<wl_data_source*>(source));
}

void ClipboardChannel::receive(wl_proxy* offer, const char* type, int fd) {
    // libwayland sends a duplicate of fd, so the caller still has its own copy to close; while
    // that stays open, a reader of the pipe sees no end.
    wl_data_offer_receive(reinterpret_cast<wl_data_offer*>(offer), type, fd);
}

void ClipboardChannel::destroyOffer(wl_proxy* offer) {
    // Selection offers come through here too, hence the comparison. Forgetting the drag's offer
    // keeps a later leave or drop from passing on a destroyed proxy.
    if (offer == asProxy(dragOffer_)) {
        dragOffer_ = nullptr;
    }
    wl_data_offer_destroy(reinterpret_cast<wl_data_offer*>(offer));
}

// The entries follow the order of the protocol's events. A new offer is announced by data_offer
// first, then lists its types, and only then does enter or selection say what it is for.
const wl_data_device_listener ClipboardChannel::deviceListener = {
    // data_offer
    [](void* data, wl_data_device*, wl_data_offer* offer) {
        auto* self = static_cast<ClipboardChannel*>(data);
        wl_data_offer_add_listener(offer, &offerListener, self);
        self->offerIntroduced(asProxy(offer));
    },
    // enter: a drag came over one of our surfaces
    [](void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
       wl_data_offer* offer) {
        auto* self = static_cast<ClipboardChannel*>(data);
        // An offer left from an earlier drag goes first, before its pointer is overwritten. Both
        // the old and the new one may be null.
        self->offerDone(asProxy(self->dragOffer_));
        self->dragOffer_ = offer;
    },
    // leave
    [](void* data, wl_data_device*) {
        auto* self = static_cast<ClipboardChannel*>(data);
        // dragOffer_ is not cleared here: destroyOffer does that when the offer is destroyed.
        self->offerDone(asProxy(self->dragOffer_));
    },
    // motion
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    // drop
    [](void* data, wl_data_device*) {
        auto* self = static_cast<ClipboardChannel*>(data);
        self->offerDone(asProxy(self->dragOffer_));
    },
    // selection
    [](void* data, wl_data_device*, wl_data_offer* offer) {
        // A null offer means that the selection is now empty, and it is passed on as null.
        static_cast<ClipboardChannel*>(data)->selectionOffered(asProxy(offer));
    },
};

const wl_data_offer_listener ClipboardChannel::offerListener = {
    // offer
    [](void* data, wl_data_offer* offer, const char* type) {
        static_cast<ClipboardChannel*>(data)->offerTyped(asProxy(offer), type);
    },
    // source_actions, action: drags only
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

// Events of no interest still need an empty function, since libwayland aborts when one arrives for
// a null entry.
const wl_data_source_listener ClipboardChannel::sourceListener = {
    // target: drags only
    [](void*, wl_data_source*, const char*) {},
    // send
    [](void* data, wl_data_source* source, const char* type, int32_t fd) {
        // The descriptor arrives open and belongs to this process, so it must be closed on our
        // side for the reader to see the end.
        static_cast<ClipboardChannel*>(data)->sendRequested(asProxy(source), type, fd);
    },
    // cancelled
    [](void* data, wl_data_source* source) {
        static_cast<ClipboardChannel*>(data)->sourceCancelled(asProxy(source));
    },
    // dnd_drop_performed, dnd_finished, action: drags only
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*, uint32_t) {},
};

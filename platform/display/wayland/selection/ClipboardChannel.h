// The clipboard over the core protocol's data device. Drags are not taken: an offer that
// comes with a drag is let go when the drag leaves or drops.
#pragma once

#include "platform/display/wayland/selection/SelectionChannel.h"

class ClipboardChannel : public SelectionChannel {
  public:
    // manager is a wrapper on the selections' queue, so what it makes lives there too.
    ClipboardChannel(wl_display* display, wl_event_queue* queue, OutgoingTransfers& transfers,
                     wl_data_device_manager* manager, wl_seat* seat);
    ~ClipboardChannel() override;

  private:
    wl_proxy* createSource() override;
    void offerType(wl_proxy* source, const char* type) override;
    void setSelection(wl_proxy* source, uint32_t serial) override;
    void destroySource(wl_proxy* source) override;
    void receive(wl_proxy* offer, const char* type, int fd) override;
    void destroyOffer(wl_proxy* offer) override;

    static const wl_data_device_listener deviceListener;
    static const wl_data_offer_listener offerListener;
    static const wl_data_source_listener sourceListener;

    wl_data_device_manager* manager_;
    wl_data_device* device_ = nullptr;
    wl_data_offer* dragOffer_ = nullptr;
};

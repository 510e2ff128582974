// PRIMARY (the text last selected, pasted with the middle button) over the primary
// selection protocol, whose device, offers and sources mirror the clipboard's.
#pragma once

#include "platform/display/wayland/selection/SelectionChannel.h"

#include "wayland-protocols/primary-selection-unstable-v1-client.h"

class PrimaryChannel : public SelectionChannel {
  public:
    // manager is a wrapper on the selections' queue, so what it makes lives there too.
    PrimaryChannel(wl_display* display, wl_event_queue* queue, OutgoingTransfers& transfers,
                   zwp_primary_selection_device_manager_v1* manager, wl_seat* seat);
    ~PrimaryChannel() override;

  private:
    wl_proxy* createSource() override;
    void offerType(wl_proxy* source, const char* type) override;
    void setSelection(wl_proxy* source, uint32_t serial) override;
    void destroySource(wl_proxy* source) override;
    void receive(wl_proxy* offer, const char* type, int fd) override;
    void destroyOffer(wl_proxy* offer) override;

    static const zwp_primary_selection_device_v1_listener deviceListener;
    static const zwp_primary_selection_offer_v1_listener offerListener;
    static const zwp_primary_selection_source_v1_listener sourceListener;

    zwp_primary_selection_device_manager_v1* manager_;
    zwp_primary_selection_device_v1* device_ = nullptr;
};

// One selection (the clipboard or PRIMARY) over its protocol's device, source and offer,
// written once for both: what we hold and hand out, and the offer another program made.
// The protocol classes turn their requests and events into the calls below; every
// object lives on the selections' own event queue, so a selection call never runs the
// handlers of the rest of the display.
#pragma once

#include "platform/display/wayland/selection/OutgoingTransfers.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SelectionChannel {
  public:
    SelectionChannel(wl_display* display, wl_event_queue* queue, OutgoingTransfers& transfers);
    virtual ~SelectionChannel();
    SelectionChannel(const SelectionChannel&) = delete;
    SelectionChannel& operator=(const SelectionChannel&) = delete;

    // text in the desktop's form (LF line ends). False when the compositor refused it.
    bool set(const std::u16string& text, uint32_t serial);
    // The text in the desktop's form. False when there is no selection or its owner did
    // not hand it over in time; true with an empty text when the selection holds no text.
    bool get(std::u16string& text);

    static constexpr int readTimeoutMs = 1000;
    static constexpr std::size_t maxReadBytes = 16u << 20;

  protected:
    // The protocol's requests.
    virtual wl_proxy* createSource() = 0;
    virtual void offerType(wl_proxy* source, const char* type) = 0;
    virtual void setSelection(wl_proxy* source, uint32_t serial) = 0;
    virtual void destroySource(wl_proxy* source) = 0;
    virtual void receive(wl_proxy* offer, const char* type, int fd) = 0;
    virtual void destroyOffer(wl_proxy* offer) = 0;

    // The protocol's events.
    void offerIntroduced(wl_proxy* offer);
    void offerTyped(wl_proxy* offer, const char* type);
    void selectionOffered(wl_proxy* offer); // null: no selection
    // An offer made for something else (a drag) that is over.
    void offerDone(wl_proxy* offer);
    void sendRequested(wl_proxy* source, const char* type, int fd);
    void sourceCancelled(wl_proxy* source);

    // The protocol class's destructor calls this while its requests can still be made.
    void releaseAll();

  private:
    struct Offer {
        wl_proxy* proxy;
        std::vector<std::string> types;
    };
    // One of our sources and what it hands out.
    struct Held {
        wl_proxy* source = nullptr;
        std::u16string text; // LF line ends
        std::shared_ptr<const std::string> utf8;
        std::shared_ptr<const std::string> latin1;
    };

    Offer* findOffer(wl_proxy* proxy);
    Held* heldBy(wl_proxy* source);
    void drop(Held& held);
    bool readOffer(wl_proxy* offer, const std::string& type,
                   std::chrono::steady_clock::time_point deadline, std::string& bytes);
    void takeInArrivedEvents();
    bool flushWithin(std::chrono::steady_clock::time_point deadline);

    wl_display* display_;
    wl_event_queue* queue_;
    OutgoingTransfers& transfers_;
    Held held_;                     // ours, while we own the selection
    Held proposed_;                 // ours, while the compositor has not answered yet
    std::vector<Offer> offers_;     // introduced and not yet destroyed
    wl_proxy* selection_ = nullptr; // another program's, among offers_
    unsigned selectionEvents_ = 0;  // how many the compositor has sent
    wl_proxy* reading_ = nullptr;   // the offer whose pipe we read now
    bool readingLetGo_ = false;     // replaced meanwhile: destroyed once the read ends
};

// The clipboard and PRIMARY of one seat, for the Wayland display: our text offered to
// other programs (as text/plain;charset=utf-8, UTF8_STRING, text/plain, TEXT and STRING)
// and theirs read, with LF line ends on the desktop's side and CR LF on ours, as on X.
// Either protocol's manager may be missing; its selection then answers false.
//
// Everything here lives on an event queue of its own, so that a selection call never
// runs the rest of the display's handlers. The display keeps it going: it adds
// pollDescriptors to its waits and calls servePending after every read of the
// connection (it dispatches this queue and writes what waiting readers can take).
// Setting reads the connection during its round trips: what arrives meanwhile for the
// display's own queue waits there, and a display that reads through
// wl_display_prepare_read (which refuses while its queue holds events) dispatches it next.
#pragma once

#include "platform/display/wayland/selection/OutgoingTransfers.h"

#include <wayland-client.h>

#include <poll.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zwp_primary_selection_device_manager_v1;
class ClipboardChannel;
class PrimaryChannel;

class WaylandSelections {
  public:
    WaylandSelections(wl_display* display, wl_seat* seat, wl_data_device_manager* dataManager,
                      zwp_primary_selection_device_manager_v1* primaryManager);
    ~WaylandSelections();
    WaylandSelections(const WaylandSelections&) = delete;
    WaylandSelections& operator=(const WaylandSelections&) = delete;

    // The latest key or button serial: a selection is set with it.
    void inputSerial(uint32_t serial) { serial_ = serial; }
    // Setting waits for the compositor's answer (a round trip on our queue); false when
    // it refused (no focus, an old serial). Getting our own text takes no round trip;
    // another program's is read for at most about a second.
    bool setClipboardText(const std::u16string& text);
    bool getClipboardText(std::u16string& text);
    bool setPrimaryText(const std::u16string& text);
    bool getPrimaryText(std::u16string& text);

    // Other programs' reads of our text in progress: served without blocking.
    void pollDescriptors(std::vector<pollfd>& fds) const;
    void servePending();

  private:
    wl_display* display_;
    wl_event_queue* queue_;
    uint32_t serial_ = 0;
    OutgoingTransfers transfers_;     // before the channels, which hand it work
    wl_proxy* dataManager_ = nullptr; // wrappers of the managers on queue_
    wl_proxy* primaryManager_ = nullptr;
    std::unique_ptr<ClipboardChannel> clipboard_;
    std::unique_ptr<PrimaryChannel> primary_;
};

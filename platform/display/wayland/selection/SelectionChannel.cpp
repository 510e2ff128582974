// A selection the compositor takes is announced back to the focused client that set it,
// as it is to every focused client; a refused one is either cancelled or met with
// silence. So setting waits for the compositor's answer and counts the announcement.
// Reading our own selection needs no round trip, and must not take one: we would be
// waiting on a pipe that only we can fill.
#include "platform/display/wayland/selection/SelectionChannel.h"

#include "platform/display/wayland/selection/PipeReading.h"
#include "platform/display/wayland/selection/SelectionTypes.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// More types than any text offer has; a program offering thousands is not kept on.
constexpr std::size_t maxTypesAnOffer = 64;

} // namespace

SelectionChannel::SelectionChannel(wl_display* display, wl_event_queue* queue,
                                   OutgoingTransfers& transfers)
    : display_(display), queue_(queue), transfers_(transfers) {}

SelectionChannel::~SelectionChannel() = default;

bool SelectionChannel::set(const std::u16string& text, uint32_t serial) {
    wl_proxy* source = createSource();
    if (source == nullptr) {
        return false;
    }
    for (const std::string& type : selectionTextTypes()) {
        offerType(source, type.c_str());
    }
    proposed_ =
        Held{source, text, std::make_shared<const std::string>(selectionBytes("UTF8_STRING", text)),
             std::make_shared<const std::string>(selectionBytes("STRING", text))};
    // What the compositor sent before (the selection as it was) must not count as its
    // answer: it is taken in first.
    if (wl_display_roundtrip_queue(display_, queue_) < 0) {
        drop(proposed_);
        return false;
    }
    const unsigned announcedBefore = selectionEvents_;
    setSelection(source, serial);
    // Readers may already ask for the proposed text while we wait, and the source it
    // replaces is cancelled meanwhile.
    const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
    const bool taken =
        answered && proposed_.source == source && selectionEvents_ != announcedBefore;
    if (!taken) {
        drop(proposed_); // refused: the previous one, if any, is still ours
        return false;
    }
    drop(held_);
    held_ = std::move(proposed_);
    proposed_ = Held{};
    return true;
}

bool SelectionChannel::get(std::u16string& text) {
    wl_display_dispatch_queue_pending(display_, queue_);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs);
    // The compositor may replace the offer while we read it (sway does at each keyboard
    // enter) and answer the old one with nothing: the newer one is read in the time left.
    while (true) {
        if (held_.source != nullptr) {
            text = held_.text;
            return true;
        }
        wl_proxy* reading = selection_;
        const Offer* offer = reading != nullptr ? findOffer(reading) : nullptr;
        if (offer == nullptr) {
            return false;
        }
        const std::string type = preferredTextType(offer->types);
        if (type.empty()) {
            text.clear();
            return true;
        }
        std::string bytes;
        const bool read = readOffer(reading, type, deadline, bytes);
        takeInArrivedEvents();
        const bool replaced = selection_ != reading || held_.source != nullptr;
        if (!replaced || (read && !bytes.empty()) ||
            std::chrono::steady_clock::now() >= deadline) {
            if (!read) {
                return false;
            }
            text = selectionText(type, bytes);
            return true;
        }
    }
}

bool SelectionChannel::readOffer(wl_proxy* offer, const std::string& type,
                                 std::chrono::steady_clock::time_point deadline,
                                 std::string& bytes) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) < 0) {
        return false;
    }
    // The request carries a copy of the write end; ours goes, so the end of the owner's
    // writing is seen as the end of the pipe.
    reading_ = offer;
    receive(offer, type.c_str(), fds[1]);
    close(fds[1]);
    const bool read = flushWithin(deadline) && readWholePipe(fds[0], deadline, maxReadBytes, bytes);
    close(fds[0]);
    reading_ = nullptr;
    if (readingLetGo_) {
        readingLetGo_ = false;
        offerDone(offer);
    }
    return read;
}

// Events already on the socket are taken in without waiting; those for the rest of the
// display are queued for its own loop.
void SelectionChannel::takeInArrivedEvents() {
    while (wl_display_prepare_read_queue(display_, queue_) != 0) {
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) {
            return;
        }
    }
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&readable, 1, 0) > 0) {
        wl_display_read_events(display_);
    } else {
        wl_display_cancel_read(display_);
    }
    wl_display_dispatch_queue_pending(display_, queue_);
}

bool SelectionChannel::flushWithin(std::chrono::steady_clock::time_point deadline) {
    while (wl_display_flush(display_) < 0) {
        if (errno != EAGAIN) {
            return false;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd writable{wl_display_get_fd(display_), POLLOUT, 0};
        if (left <= 0 || poll(&writable, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
    }
    return true;
}

SelectionChannel::Offer* SelectionChannel::findOffer(wl_proxy* proxy) {
    auto found = std::find_if(offers_.begin(), offers_.end(),
                              [proxy](const Offer& offer) { return offer.proxy == proxy; });
    return found != offers_.end() ? &*found : nullptr;
}

void SelectionChannel::offerIntroduced(wl_proxy* offer) {
    offers_.push_back(Offer{offer, {}});
}

void SelectionChannel::offerTyped(wl_proxy* offer, const char* type) {
    Offer* known = findOffer(offer);
    if (known != nullptr && type != nullptr && known->types.size() < maxTypesAnOffer) {
        known->types.emplace_back(type);
    }
}

void SelectionChannel::selectionOffered(wl_proxy* offer) {
    ++selectionEvents_;
    if (selection_ != nullptr && selection_ != offer) {
        wl_proxy* previous = selection_;
        selection_ = nullptr;
        offerDone(previous);
    }
    selection_ = offer;
}

void SelectionChannel::offerDone(wl_proxy* offer) {
    if (offer == nullptr || offer == selection_ || findOffer(offer) == nullptr) {
        return;
    }
    if (offer == reading_) {
        readingLetGo_ = true; // destroyed once its read ends
        return;
    }
    std::erase_if(offers_, [offer](const Offer& known) { return known.proxy == offer; });
    destroyOffer(offer);
}

SelectionChannel::Held* SelectionChannel::heldBy(wl_proxy* source) {
    if (source != nullptr && source == held_.source) {
        return &held_;
    }
    return source != nullptr && source == proposed_.source ? &proposed_ : nullptr;
}

void SelectionChannel::drop(Held& held) {
    if (held.source != nullptr) {
        destroySource(held.source);
    }
    held = Held{};
}

void SelectionChannel::sendRequested(wl_proxy* source, const char* type, int fd) {
    const Held* held = heldBy(source);
    if (held == nullptr || type == nullptr || preferredTextType({type}).empty()) {
        close(fd);
        return;
    }
    transfers_.start(fd, std::string_view(type) == "STRING" ? held->latin1 : held->utf8);
}

void SelectionChannel::sourceCancelled(wl_proxy* source) {
    if (Held* held = heldBy(source)) {
        drop(*held);
    }
}

void SelectionChannel::releaseAll() {
    for (const Offer& offer : offers_) {
        destroyOffer(offer.proxy);
    }
    offers_.clear();
    selection_ = nullptr;
    drop(proposed_);
    drop(held_);
}

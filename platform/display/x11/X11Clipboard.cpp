// Ownership lives on a small window that is never mapped. While waiting for an answer
// only that window's SelectionNotify is taken from the queue: other events stay queued
// for the next wait, so no input is delivered from inside a clipboard call.
#include "platform/display/x11/X11Clipboard.h"

#include "platform/display/DesktopText.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <chrono>

// Setting a selection claims it for the window and keeps the text, which is handed out later, when
// another program's request reaches handleEvent. Getting returns our own text directly, or asks
// the owner to put its text in a property of the window, waits for the notice and reads the
// property. Both selections share that one property, so each request clears what an earlier one
// left before it is sent.
X11Clipboard::X11Clipboard(Display* display, const X11Atoms& atoms)
    : display_(display), atoms_(atoms),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {
    // Zero means that the server has no extended requests, and the ordinary limit holds. With
    // 65535 units the property limit becomes 65535 * 4 - 64 = 262076 bytes; the floor of 64 units
    // keeps it at 192 or more.
    long requestUnits = XExtendedMaxRequestSize(display);
    if (requestUnits == 0) {
        requestUnits = XMaxRequestSize(display);
    }
    // Four bytes a unit, less room for the request's own header.
    maxPropertyBytes_ = static_cast<std::size_t>(std::max(requestUnits, 64L)) * 4 - 64;
}

X11Clipboard::~X11Clipboard() {
    // The server also ends the window's ownership of any selection when the window goes.
    XDestroyWindow(display_, window_);
}

Atom X11Clipboard::atomOf(Selection selection) const {
    return selection == Selection::Clipboard ? atoms_.clipboard : XA_PRIMARY;
}

// Null for any other selection. set and get use the result unchecked because atomOf yields only
// the two atoms known here.
X11Clipboard::Held* X11Clipboard::heldFor(Atom selection) {
    if (selection == atoms_.clipboard) {
        return &clipboard_;
    }
    return selection == XA_PRIMARY ? &primary_ : nullptr;
}

bool X11Clipboard::set(Selection selection, const std::u16string& text, Time time) {
    const Atom atom = atomOf(selection);
    Held& held = *heldFor(atom);
    XSetSelectionOwner(display_, atom, window_, time);
    // XSetSelectionOwner reports nothing, and the server silently ignores a time older than the
    // last change of owner, so the owner is asked for to learn the outcome.
    held.owning = XGetSelectionOwner(display_, atom) == window_;
    held.text = held.owning ? desktopLineEnds(text) : std::u16string();
    held.since = time;
    return held.owning;
}

bool X11Clipboard::get(Selection selection, std::u16string& text, Time time, int timeoutMs) {
    const Atom atom = atomOf(selection);
    const Held& held = *heldFor(atom);
    // Asking ourselves would run into the timeout: the request would sit in the queue for
    // handleEvent while waitForAnswer takes only SelectionNotify.
    if (held.owning) {
        text = windowLineEnds(held.text);
        return true;
    }
    if (XGetSelectionOwner(display_, atom) == None) {
        return false;
    }
    XEvent answer;
    // An owner that offers no UTF-8 may still offer Latin-1.
    if (!ask(atom, atoms_.utf8String, time, timeoutMs, answer)) {
        return false;
    }
    // A property of None is the owner's refusal, not a timeout. Each question has its own timeout,
    // so with 500 ms the two together can take about a second.
    if (answer.xselection.property == None && !ask(atom, XA_STRING, time, timeoutMs, answer)) {
        return false;
    }
    // Both types were refused: there is an owner but no text, which counts as success with an
    // empty text, unlike having no owner at all.
    if (answer.xselection.property == None) {
        text.clear();
        return true;
    }
    return readTransfer(text);
}

// True means that an answer came, which may be a refusal, so the caller has to look at its
// property.
bool X11Clipboard::ask(Atom selection, Atom target, Time time, int timeoutMs, XEvent& answer) {
    dropStaleAnswers();
    // Removed before the request goes out, so that data left by an earlier transfer cannot be read
    // as the new answer.
    XDeleteProperty(display_, window_, atoms_.selectionTransfer);
    XConvertSelection(display_, selection, target, atoms_.selectionTransfer, window_, time);
    return waitForAnswer(answer, timeoutMs);
}

bool X11Clipboard::addressedToUs(const XEvent& event) const {
    switch (event.type) {
    case SelectionRequest:
        return event.xselectionrequest.owner == window_;
    case SelectionClear:
        return event.xselectionclear.window == window_;
    case SelectionNotify:
        return event.xselection.requestor == window_;
    default:
        return false;
    }
}

// True means the event was meant for our window and needs no other handler, even when it changes
// nothing here.
bool X11Clipboard::handleEvent(const XEvent& event) {
    if (!addressedToUs(event)) {
        return false;
    }
    switch (event.type) {
    case SelectionRequest:
        answerRequest(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (Held* held = heldFor(event.xselectionclear.selection)) {
            *held = Held{};
        }
        return true;
    default:
        // A late answer to a request that timed out: nobody waits for it any more.
        return true;
    }
}

void X11Clipboard::answerRequest(const XSelectionRequestEvent& request) {
    // Obsolete clients name no property; the target then doubles as the property.
    const Atom property = request.property == None ? request.target : request.property;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // The property is written before the notice is sent, because the requestor reads it as soon as
    // the notice arrives. A refusal is answered too, with None, so the requestor need not wait for
    // its own timeout.
    reply.xselection.property = convertTarget(request, property) ? property : None;
    // With an empty event mask the event goes to the client that created the requestor's window.
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool X11Clipboard::convertTarget(const XSelectionRequestEvent& request, Atom property) {
    const Held* held = heldFor(request.selection);
    if (held == nullptr || !held->owning) {
        return false;
    }
    if (request.target == atoms_.targets) {
        Atom offered[] = {atoms_.targets, atoms_.timestamp, atoms_.utf8String, XA_STRING,
                          atoms_.text};
        // Xlib takes format 32 data as an array of long, even where long has 64 bits; Atom has
        // that size. The count of 5 must follow the array.
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 5);
        return true;
    }
    if (request.target == atoms_.timestamp) {
        // Copied to a long for the same reason: format 32 items are read as long.
        const long since = static_cast<long>(held->since);
        XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&since), 1);
        return true;
    }
    return putText(request, property, *held);
}

bool X11Clipboard::putText(const XSelectionRequestEvent& request, Atom property, const Held& held) {
    std::string bytes;
    Atom type = request.target;
    if (request.target == atoms_.utf8String) {
        bytes = utf8FromUtf16(held.text);
    } else if (request.target == XA_STRING) {
        bytes = latin1FromUtf16(held.text);
    } else if (request.target == atoms_.text) {
        // The owner's choice: STRING when Latin-1 holds every character, else UTF-8, which
        // every client that asks for TEXT today reads.
        bytes = latin1FromUtf16(held.text);
        // "é" (U+00E9) survives the way to Latin-1 and back, so it goes out as STRING; "€"
        // (U+20AC) has no Latin-1 code, so the comparison fails and UTF-8 is sent.
        type = utf16FromLatin1(bytes) == held.text ? XA_STRING : atoms_.utf8String;
        if (type == atoms_.utf8String) {
            bytes = utf8FromUtf16(held.text);
        }
    } else {
        return false;
    }
    // Measured after the conversion, since one character can take several bytes: "€" takes three
    // in UTF-8. The text goes in a single request, so a longer one is refused.
    if (bytes.size() > maxPropertyBytes_) {
        return false;
    }
    XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return true;
}

bool X11Clipboard::waitForAnswer(XEvent& answer, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A negative timeout counts as zero: the queue is looked at once, then the wait ends.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (true) {
        if (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &answer)) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        // The question must have left Xlib's buffer before the sleep, or poll would wait for an
        // answer to something never sent.
        XFlush(display_);
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // The result is not needed: after an answer, an unrelated event, a signal or a timeout,
        // the loop checks the queue and the clock again.
        poll(&connection, 1, static_cast<int>(left));
        XEventsQueued(display_, QueuedAfterReading);
    }
}

bool X11Clipboard::readTransfer(std::u16string& text) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in units of four bytes: a limit of 262076 gives 65520 units, or 262080
    // bytes. Anything longer leaves after above zero and is rejected below.
    const long units = static_cast<long>(maxPropertyBytes_ / 4 + 1);
    // True deletes the property once it has been read to its end; one read only in part stays
    // until the next ask removes it.
    const int status =
        XGetWindowProperty(display_, window_, atoms_.selectionTransfer, 0, units, True,
                           AnyPropertyType, &type, &format, &count, &after, &data);
    const bool isText = status == Success && format == 8 && after == 0 &&
                        (type == atoms_.utf8String || type == XA_STRING);
    if (isText) {
        const std::string_view bytes(reinterpret_cast<const char*>(data), count);
        text = windowLineEnds(type == XA_STRING ? utf16FromLatin1(bytes) : utf16FromUtf8(bytes));
    }
    // Xlib may have allocated data even when its type or format was rejected, so it is freed on
    // both paths.
    if (data != nullptr) {
        XFree(data);
    }
    return isText;
}

// An answer to a request that timed out may still be queued, and waitForAnswer would take it for
// the answer to the next one.
void X11Clipboard::dropStaleAnswers() {
    XEvent stale;
    while (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &stale)) {
    }
}

// Ownership lives on a small window that is never mapped. While waiting for an answer
// only that window's SelectionNotify is taken from the queue: other events stay queued
// for the next wait, so no input is delivered from inside a clipboard call.
#include "platform/display/x11/X11Clipboard.h"

#include "platform/display/x11/X11Text.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <chrono>

X11Clipboard::X11Clipboard(Display* display, const X11Atoms& atoms)
    : display_(display), atoms_(atoms),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {
    long requestUnits = XExtendedMaxRequestSize(display);
    if (requestUnits == 0) {
        requestUnits = XMaxRequestSize(display);
    }
    // Four bytes a unit, less room for the request's own header.
    maxPropertyBytes_ = static_cast<std::size_t>(std::max(requestUnits, 64L)) * 4 - 64;
}

X11Clipboard::~X11Clipboard() {
    XDestroyWindow(display_, window_);
}

bool X11Clipboard::set(const std::u16string& text, Time time) {
    XSetSelectionOwner(display_, atoms_.clipboard, window_, time);
    owning_ = XGetSelectionOwner(display_, atoms_.clipboard) == window_;
    owned_ = owning_ ? utf8FromUtf16(text) : std::string();
    return owning_;
}

bool X11Clipboard::get(std::u16string& text, Time time, int timeoutMs) {
    if (owning_) {
        text = utf16FromUtf8(owned_);
        return true;
    }
    if (XGetSelectionOwner(display_, atoms_.clipboard) == None) {
        return false;
    }
    dropStaleAnswers();
    XDeleteProperty(display_, window_, atoms_.clipboardTransfer);
    XConvertSelection(display_, atoms_.clipboard, atoms_.utf8String, atoms_.clipboardTransfer,
                      window_, time);
    XEvent answer;
    if (!waitForAnswer(answer, timeoutMs)) {
        return false;
    }
    if (answer.xselection.property == None) {
        text.clear();
        return true;
    }
    return readTransfer(text);
}

bool X11Clipboard::handleEvent(const XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != window_) {
            return false;
        }
        answerRequest(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != window_) {
            return false;
        }
        if (event.xselectionclear.selection == atoms_.clipboard) {
            owning_ = false;
            owned_.clear();
        }
        return true;
    case SelectionNotify:
        // A late answer to a request that timed out: nobody waits for it any more.
        return event.xselection.requestor == window_;
    default:
        return false;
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
    reply.xselection.property = convertTarget(request, property) ? property : None;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool X11Clipboard::convertTarget(const XSelectionRequestEvent& request, Atom property) {
    if (!owning_ || request.selection != atoms_.clipboard) {
        return false;
    }
    if (request.target == atoms_.targets) {
        Atom offered[] = {atoms_.targets, atoms_.utf8String};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 2);
        return true;
    }
    if (request.target != atoms_.utf8String || owned_.size() > maxPropertyBytes_) {
        return false;
    }
    XChangeProperty(display_, request.requestor, property, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(owned_.data()),
                    static_cast<int>(owned_.size()));
    return true;
}

bool X11Clipboard::waitForAnswer(XEvent& answer, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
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
        XFlush(display_);
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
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
    const long units = static_cast<long>(maxPropertyBytes_ / 4 + 1);
    const int status =
        XGetWindowProperty(display_, window_, atoms_.clipboardTransfer, 0, units, True,
                           AnyPropertyType, &type, &format, &count, &after, &data);
    const bool isText = status == Success && format == 8 && after == 0 &&
                        (type == atoms_.utf8String || type == XA_STRING);
    if (isText && type == XA_STRING) {
        // STRING is Latin-1: each byte is the code point of the same value.
        text.assign(data, data + count);
    } else if (isText) {
        text = utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), count));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return isText;
}

void X11Clipboard::dropStaleAnswers() {
    XEvent stale;
    while (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &stale)) {
    }
}

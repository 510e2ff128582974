// A plain Xlib client. Property reads take the whole property in one request; the
// windows the tests look at hold small properties only.
#include "tests/platform/display/X11Probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace {

// The header keeps the connection as void* and includes no Xlib header, so Xlib's macros such as
// None stay out of the tests that include it. The methods cast it back through here.
Display* x(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

// XOpenDisplay gives null when the server can't be reached. connected() reports that, and the
// other methods use display_ without looking, so ask it first.
X11Probe::X11Probe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

X11Probe::~X11Probe() {
    if (display_ != nullptr) {
        XCloseDisplay(x(display_));
    }
}

// Looks at the root's direct children, not deeper: a window that a window manager has put inside a
// frame is not found. XQueryTree lists from the bottom of the stack up, so of two windows with the
// same name the lower one wins. An empty name matches the first window without the property, since
// utf8Property gives "" for it.
unsigned long X11Probe::findWindow(const std::string& name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(x(display_), DefaultRootWindow(x(display_)), &root, &parent, &children,
                   &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            if (utf8Property(children[i], "_NET_WM_NAME") == name) {
                found = children[i];
            }
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::string X11Probe::utf8Property(unsigned long window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // An absent property still returns Success, but with format 0, so the format test is what
    // keeps it out. The length is counted in 32-bit units: 1 << 16 allows 262144 bytes.
    if (XGetWindowProperty(x(display_), window, XInternAtom(x(display_), property, False), 0,
                           1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        format == 8) {
        value.assign(reinterpret_cast<char*>(data), count);
    }
    // Freed outside the branch above, because Xlib can hand back a buffer for a property of
    // another format too.
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

// Reads WM_NAME, which may be in an older encoding, and has Xlib convert it to UTF-8. The first
// string of the list is taken; "" stands for no name or a failed conversion.
std::string X11Probe::legacyName(unsigned long window) {
    XTextProperty property{};
    std::string value;
    if (XGetWMName(x(display_), window, &property) != 0) {
        char** list = nullptr;
        int count = 0;
        // Errors are negative and Success is 0. A positive result counts characters that could not
        // be converted, and such a partly converted name is still accepted.
        if (Xutf8TextPropertyToTextList(x(display_), &property, &list, &count) >= Success &&
            count > 0) {
            value = list[0];
        }
        if (list != nullptr) {
            XFreeStringList(list);
        }
        XFree(property.value);
    }
    return value;
}

std::string X11Probe::rawProperty(unsigned long window, const char* property,
                                  std::string& type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // Cleared first, so a caller can tell an absent property (type empty) from one that is there
    // but holds no bytes (type named, value empty).
    type.clear();
    if (XGetWindowProperty(x(display_), window, XInternAtom(x(display_), property, False), 0,
                           1 << 16, False, AnyPropertyType, &actualType, &format, &count, &after,
                           &data) == Success &&
        actualType != None && format == 8) {
        value.assign(reinterpret_cast<const char*>(data), count);
        char* name = XGetAtomName(x(display_), actualType);
        type = name;
        XFree(name);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

std::vector<int> X11Probe::sizeLimits(unsigned long window) {
    XSizeHints hints{};
    long supplied = 0;
    std::vector<int> limits(4, 0);
    // The flags say which fields the program set. With just a minimum of 320x200 the result is
    // {320, 200, 0, 0}.
    if (XGetWMNormalHints(x(display_), window, &hints, &supplied) != 0) {
        if (hints.flags & PMinSize) {
            limits[0] = hints.min_width;
            limits[1] = hints.min_height;
        }
        if (hints.flags & PMaxSize) {
            limits[2] = hints.max_width;
            limits[3] = hints.max_height;
        }
    }
    return limits;
}

std::vector<unsigned long> X11Probe::cardinals(unsigned long window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The limit is larger than for the text properties because icons are read this way: one of
    // 256x256 takes 2 + 65536 = 65538 values, more than 1 << 16.
    if (XGetWindowProperty(x(display_), window, XInternAtom(x(display_), property, False), 0,
                           1 << 20, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32) {
        // Xlib delivers format-32 items as C longs, even where a long has 64 bits, so stepping
        // through them as 32-bit integers would give wrong values. count is in items, not bytes.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

// IsViewable needs the window and all its ancestors mapped; a mapped window inside an unmapped
// parent gives false.
bool X11Probe::viewable(unsigned long window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x(display_), window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool X11Probe::geometry(unsigned long window, int& left, int& top, int& width, int& height) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x(display_), window, &attributes) == 0) {
        return false;
    }
    Window child = 0;
    // The attributes' own x and y are relative to the parent, so the window's origin is translated
    // to the root instead. That holds inside a window manager's frame too.
    XTranslateCoordinates(x(display_), window, DefaultRootWindow(x(display_)), 0, 0, &left, &top,
                          &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

long X11Probe::pixel(unsigned long window, int px, int py) {
    XImage* image = XGetImage(x(display_), window, px, py, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return -1;
    }
    // The mask drops bits above the 24 colour bits, so a real pixel lies in 0 to 0xFFFFFF and
    // can't be mistaken for -1.
    const long value = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return value;
}

std::vector<unsigned long> X11Probe::capture(unsigned long window) {
    int left = 0, top = 0, width = 0, height = 0;
    if (!geometry(window, left, top, width, height)) {
        return {};
    }
    XImage* image = XGetImage(x(display_), window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<unsigned long> pixels;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // Row by row, so pixel (px, py) is at py * width + px: in a window 200 wide, (5, 2) is
            // element 405.
            pixels.push_back(XGetPixel(image, px, py) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

unsigned long X11Probe::cover(unsigned long window, unsigned long colour) {
    int left = 0, top = 0, width = 0, height = 0;
    if (!geometry(window, left, top, width, height)) {
        return 0;
    }
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving or framing the cover, which has to lie exactly over the
    // window. The server paints the background itself, so nothing needs to be drawn.
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    Window over = XCreateWindow(x(display_), DefaultRootWindow(x(display_)), left, top,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x(display_), over);
    // Waits until the server has handled the mapping, so the window is covered when the id is
    // returned. That id goes to uncover; 0 means no cover was made.
    XSync(x(display_), False);
    return over;
}

void X11Probe::uncover(unsigned long cover) {
    XDestroyWindow(x(display_), cover);
    XSync(x(display_), False);
}

bool X11Probe::pingAnswered(unsigned long window, int timeoutMs) {
    Display* d = x(display_);
    Window root = DefaultRootWindow(d);
    // Selected before the ping goes out, or a quick answer would be lost. The answer is sent to
    // the root with the substructure masks, and SubstructureNotify, unlike the redirect mask, can
    // be held by several clients at once.
    XSelectInput(d, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = 4242; // a timestamp the answer must carry back
    event.xclient.data.l[2] = static_cast<long>(window);
    // With an empty event mask the server delivers to the client that created the window.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
    bool answered = false;
    // Time is counted in sleeps of 10 ms, so a timeoutMs of 100 gives at most ten rounds, and 0
    // returns false without looking at the queue.
    for (int waited = 0; waited < timeoutMs && !answered; waited += 10) {
        while (!answered && XPending(d) > 0) {
            XEvent got;
            XNextEvent(d, &got);
            // The selection also brings in other windows' events, which are read and dropped here.
            // The answer repeats the ping's data, so the atom, the timestamp and the window must
            // all match.
            answered = got.type == ClientMessage && got.xclient.message_type == protocols &&
                       static_cast<Atom>(got.xclient.data.l[0]) == ping &&
                       got.xclient.data.l[1] == 4242 &&
                       static_cast<unsigned long>(got.xclient.data.l[2]) == window;
        }
        if (!answered) {
            usleep(10000);
        }
    }
    XSelectInput(d, root, NoEventMask);
    return answered;
}

// Merely asks: the program decides whether to close, and the flush does not wait for it.
// destroyWindow gives it no choice.
void X11Probe::sendCloseRequest(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x(display_), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(x(display_), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x(display_), window, False, NoEventMask, &event);
    XFlush(x(display_));
}

void X11Probe::sendButton(unsigned long window, int button, bool press, int px, int py) {
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(x(display_));
    event.xbutton.button = static_cast<unsigned>(button);
    event.xbutton.x = px;
    event.xbutton.y = py;
    event.xbutton.same_screen = True;
    // The event reaches clients that selected this mask on the window, so it has to follow press
    // or release. Propagation is off, so no ancestor gets it instead.
    const long mask = press ? ButtonPressMask : ButtonReleaseMask;
    XSendEvent(x(display_), window, False, mask, &event);
    XFlush(x(display_));
}

void X11Probe::sendKey(unsigned long window, unsigned keycode, unsigned state, bool press) {
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = x(display_);
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(x(display_));
    event.xkey.keycode = keycode;
    event.xkey.state = state;
    event.xkey.same_screen = True;
    XSendEvent(x(display_), window, False, press ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(x(display_));
}

// Changes the server's keyboard when no key has symbol yet, and the new mapping stays after the
// call.
unsigned X11Probe::keyFor(unsigned long symbol) {
    if (const KeyCode code = XKeysymToKeycode(x(display_), symbol)) {
        return code;
    }
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(x(display_), &first, &last);
    KeySym* map =
        XGetKeyboardMapping(x(display_), static_cast<KeyCode>(first), last - first + 1, &perKey);
    unsigned found = 0;
    // Searches from the highest keycode down for a row of nothing but NoSymbol. Rows are perKey
    // long: with first 8 and perKey 7, code 10 starts at element 14.
    for (int code = last; code >= first && found == 0; --code) {
        const KeySym* row = map + static_cast<std::ptrdiff_t>(code - first) * perKey;
        if (std::all_of(row, row + perKey, [](KeySym s) { return s == NoSymbol; })) {
            KeySym mapped = symbol;
            XChangeKeyboardMapping(x(display_), code, 1, &mapped, 1);
            found = static_cast<unsigned>(code);
        }
    }
    XFree(map);
    // The server has applied the mapping before the keycode is returned, so a key sent next is
    // already covered by it.
    XSync(x(display_), False);
    return found;
}

void X11Probe::sendExposes(unsigned long window, int count) {
    for (int i = 0; i < count; ++i) {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.window = window;
        event.xexpose.x = 0;
        event.xexpose.y = i % 100;
        event.xexpose.width = 200;
        event.xexpose.height = 1;
        // The number of exposes still to follow: for count 3 it runs 2, 1, 0, and a program that
        // waits for 0 repaints once at the end. The strips repeat after 100 rows, so i = 250 has y
        // = 50.
        event.xexpose.count = count - 1 - i;
        XSendEvent(x(display_), window, False, ExposureMask, &event);
    }
    XSync(x(display_), False);
}

// X lets one client destroy another's window. After the sync it is gone, and the owner's later
// requests on it fail with BadWindow.
void X11Probe::destroyWindow(unsigned long window) {
    XDestroyWindow(x(display_), window);
    XSync(x(display_), False);
}

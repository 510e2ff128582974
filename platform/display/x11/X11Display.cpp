// The event loop waits on the X connection's descriptor with poll(), so an idle program
// sleeps until the server has something or the window manager's timeout passes; events
// that Xlib has already read never stir the descriptor, so its queue is emptied before
// any poll. Queued events are handled in bounded batches, so a stream of input cannot
// starve the caller. Exposes only mark what is to be shown again; it is shown once the
// burst has been read, or once a frame at most while it lasts.
#include "platform/display/x11/X11Display.h"

#include "platform/core/PollSources.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/display/x11/X11KeyText.h"
#include "platform/display/x11/X11Locale.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowInput.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int eventsPerBatch = 256;
// While the program waits, the events it serves are a few kinds that need no program,
// so one service takes a larger share of a burst before it lets the waiter look again.
constexpr int servedPerBatch = 4096;
constexpr int clipboardTimeoutMs = 1000;
// During a long burst of exposes, what they uncovered is shown at most this often.
constexpr std::chrono::milliseconds exposeInterval{8};

// A window that went away between a request and its error (a clipboard requestor, a
// desktop's frame) is no fault of ours; Xlib's default would end the process.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Losing the server (it ended, or a desktop killed our connection) leaves nothing to show
// and no input to wait for. The process ends here, in one line in the program's own words:
// Xlib would end it after this returns anyway, and _Exit runs no destructor or exit
// handler that could talk to the dead connection again.
int connectionLost(Display*) {
    std::fputs("tolvan: the connection to the X display was lost\n", stderr);
    std::fflush(nullptr);
    std::_Exit(1);
}

// A write to a server that has gone must reach connectionLost and its line, not end the
// process silently with SIGPIPE. A disposition someone else chose is left alone.
void keepBrokenPipesFromKilling() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        signal(SIGPIPE, SIG_IGN);
    }
}

// The input method needs a locale that X supports; it is set only now.
XIM openInputMethod(Display* display) {
    prepareX11Locale();
    XSetLocaleModifiers("");
    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    if (method == nullptr) {
        // XMODIFIERS may name an input method server that is not running.
        XSetLocaleModifiers("@im=none");
        method = XOpenIM(display, nullptr, nullptr, nullptr);
    }
    return method;
}

std::string displayFailure(const char* displayName) {
    if (displayName == nullptr || *displayName == '\0') {
        return "cannot open the X display (DISPLAY is not set)";
    }
    return std::string("cannot open the X display \"") + displayName + "\"";
}

// TOLVAN_SCALE when it is given; otherwise 2 on a screen that the desktop's resources
// call high-density (Xft.dpi of 144 or more, one and a half times 96), else 1.
int chooseScale(Display* display) {
    if (int asked = scaleFromEnvironment()) {
        return asked;
    }
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) {
        return 1;
    }
    const std::string text = resources;
    const std::string key = "Xft.dpi:";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        if (at != 0 && text[at - 1] != '\n') {
            continue; // another resource that merely ends in the same name
        }
        const double dpi = std::strtod(text.c_str() + at + key.size(), nullptr);
        return dpi >= 144 ? 2 : 1;
    }
    return 1;
}

} // namespace

std::unique_ptr<DisplayBackend> openX11Display(std::string& error) {
    return X11Display::open(nullptr, error);
}

std::unique_ptr<X11Display> X11Display::open(const char* displayName, std::string& error) {
    const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        error = displayFailure(name);
        return nullptr;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        error = displayFailure(name);
        return nullptr;
    }
    setInterfaceScale(chooseScale(display));
    std::unique_ptr<X11Display> backend(new X11Display(display));
    if (!backend->image_.usable()) {
        error = std::string("the X display \"") + name + "\" has no TrueColor visual";
        return nullptr;
    }
    return backend;
}

X11Display::X11Display(Display* display)
    : connection_(display), display_(display), atoms_(display),
      image_(display, DefaultScreen(display)), clipboard_(display, atoms_),
      input_(display, atoms_.wmProtocols, atoms_.wmDeleteWindow, atoms_.netWmPing) {
    XSetErrorHandler(ignoreError);
    XSetIOErrorHandler(connectionLost);
    keepBrokenPipesFromKilling();
    // A held key then repeats as presses only, as the handheld's keyboard does.
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
}

X11Display::~X11Display() = default;

void X11Display::topLevelCreated(HWND top) {
    if (topLevels_.count(top) != 0) {
        topLevelChanged(top);
        return;
    }
    const TopLevelLook look = readTopLevelLook(top, nullptr);
    auto topLevel = std::make_unique<X11TopLevel>(display_, atoms_, look);
    byWindow_[topLevel->window()] = top;
    topLevels_[top] = std::move(topLevel);
    XFlush(display_);
}

void X11Display::topLevelChanged(HWND top) {
    auto found = topLevels_.find(top);
    if (found == topLevels_.end()) {
        return;
    }
    X11TopLevel& topLevel = *found->second;
    topLevel.apply(readTopLevelLook(top, &topLevel.shown()));
}

void X11Display::topLevelDestroyed(HWND top) {
    auto found = topLevels_.find(top);
    if (found == topLevels_.end()) {
        return;
    }
    // Events still queued for the X window find no owner and are dropped.
    byWindow_.erase(found->second->window());
    topLevels_.erase(found);
    exposed_.erase(top);
}

void X11Display::present(HWND top, const PresentedFrame& frame) {
    auto found = topLevels_.find(top);
    if (found == topLevels_.end()) {
        return;
    }
    for (const ScrollCopy& c : frame.copies) {
        const RECT& r = c.source;
        image_.copy(found->second->window(), {r.left, r.top, r.right - r.left, r.bottom - r.top},
                    c.dx, c.dy);
    }
    std::vector<PixelRect> areas;
    for (const RECT& r : frame.rects) {
        areas.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    presentAreas(top, areas);
    XFlush(display_);
}

void X11Display::presentAreas(HWND top, const std::vector<PixelRect>& areas) {
    auto found = topLevels_.find(top);
    cairo_surface_t* surface = backingImage(top);
    if (found == topLevels_.end() || surface == nullptr ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return;
    }
    cairo_surface_flush(surface);
    image_.put(found->second->window(), cairo_image_surface_get_data(surface),
               cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
               cairo_image_surface_get_stride(surface), areas);
}

void X11Display::noteExposed(HWND top, int x, int y, int width, int height) {
    exposed_[top].add(RECT{x, y, x + width, y + height});
}

void X11Display::presentExposed(bool burstOver) {
    const auto now = std::chrono::steady_clock::now();
    if (exposed_.empty() || (!burstOver && now - lastExposedShown_ < exposeInterval)) {
        return;
    }
    lastExposedShown_ = now;
    for (auto& [top, damage] : exposed_) {
        std::vector<PixelRect> areas;
        for (const RECT& r : damage.take().rects) {
            areas.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
        }
        presentAreas(top, areas);
    }
    exposed_.clear();
}

int X11Display::blockingBegan() {
    showBusy(true);
    return ConnectionNumber(display_);
}

// Only what needs nothing of the program is taken out of the queue: exposes, which the
// backing image answers, the desktop's pings, other programs' selection requests, which
// the text we hold answers, and a close request or a window destroyed from outside,
// which are passed on at once to cancel the wait. Everything else stays in order.
Bool X11Display::servedWhileBlocked(Display*, XEvent* event, XPointer self) {
    auto* display = reinterpret_cast<X11Display*>(self);
    switch (event->type) {
    case Expose:
    case GraphicsExpose:
    case NoExpose:
        return True;
    case ClientMessage:
        return display->isPing(*event) || display->isCloseRequest(*event) ? True : False;
    case DestroyNotify:
        return display->topLevelOf(event->xany.window) != nullptr ? True : False;
    default:
        return display->clipboard_.addressedToUs(*event) ? True : False;
    }
}

bool X11Display::isPing(const XEvent& event) const {
    return event.xclient.message_type == atoms_.wmProtocols && event.xclient.format == 32 &&
           static_cast<Atom>(event.xclient.data.l[0]) == atoms_.netWmPing;
}

bool X11Display::isCloseRequest(const XEvent& event) const {
    return event.xclient.message_type == atoms_.wmProtocols && event.xclient.format == 32 &&
           static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow &&
           topLevelOf(event.xany.window) != nullptr;
}

bool X11Display::serviceWhileBlocked() {
    // Reads what arrived; a broken connection ends in Xlib's I/O error handler.
    XEventsQueued(display_, QueuedAfterReading);
    XEvent event;
    int served = 0;
    while (served < servedPerBatch &&
           XCheckIfEvent(display_, &event, servedWhileBlocked, reinterpret_cast<XPointer>(this))) {
        ++served;
        if (event.type == ClientMessage && isPing(event)) {
            input_.answerPing(event);
        } else {
            dispatch(event);
        }
    }
    const bool more = served == servedPerBatch;
    presentExposed(!more);
    // The flush also reads what has arrived meanwhile; whatever of it is served here would
    // otherwise wait in the queue for the descriptor's next stir.
    XFlush(display_);
    return more || servableQueued();
}

bool X11Display::servableQueued() {
    struct Look {
        X11Display* display;
        bool found;
    } look{this, false};
    XEvent event;
    // The predicate only looks: it answers False, so nothing leaves the queue.
    XCheckIfEvent(
        display_, &event,
        [](Display* d, XEvent* e, XPointer p) -> Bool {
            auto* l = reinterpret_cast<Look*>(p);
            l->found = l->found || servedWhileBlocked(d, e, reinterpret_cast<XPointer>(l->display));
            return False;
        },
        reinterpret_cast<XPointer>(&look));
    return look.found;
}

void X11Display::showBusy(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    if (busy && busyCursor_ == None) {
        busyCursor_ = XCreateFontCursor(display_, XC_watch);
    }
    for (const auto& [top, topLevel] : topLevels_) {
        if (busy) {
            XDefineCursor(display_, topLevel->window(), busyCursor_);
        } else {
            XUndefineCursor(display_, topLevel->window());
        }
    }
    XFlush(display_);
}

void X11Display::waitForInput(int timeoutMs) {
    showBusy(false); // the loop runs again
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (!dispatchQueued()) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = deadline - Clock::now();
            wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            if (wait <= 0) {
                return;
            }
        }
        // Xlib's flush also reads what has arrived into its queue. Events already read
        // will not make the descriptor stir: no poll until they are handled.
        XFlush(display_);
        if (XQLength(display_) > 0) {
            continue;
        }
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        bool sourcesRan = false;
        pollWithSources(&connection, 1, wait, sourcesRan);
        if (sourcesRan) {
            return; // what they posted waits in the queue
        }
        // Reads what arrived; a broken connection ends in Xlib's I/O error handler.
        XEventsQueued(display_, QueuedAfterReading);
    }
}

bool X11Display::dispatchQueued() {
    bool delivered = false;
    for (int i = 0; i < eventsPerBatch && XPending(display_) > 0; ++i) {
        XEvent event;
        XNextEvent(display_, &event);
        delivered = dispatch(event) || delivered;
    }
    // The window manager takes the input next, and may paint: show what was uncovered.
    presentExposed(delivered || XQLength(display_) == 0);
    return delivered;
}

bool X11Display::dispatch(XEvent& event) {
    if (event.type == KeyPress) {
        openInputMethodFor(event.xkey);
    }
    if (XFilterEvent(&event, None) || clipboard_.handleEvent(event)) {
        return false;
    }
    const HWND top = topLevelOf(event.xany.window);
    if (top == nullptr) {
        return false;
    }
    noteTime(event);
    switch (event.type) {
    case Expose:
        noteExposed(top, event.xexpose.x, event.xexpose.y, event.xexpose.width,
                    event.xexpose.height);
        return false;
    case GraphicsExpose: // a copied area whose source the screen did not have
        noteExposed(top, event.xgraphicsexpose.x, event.xgraphicsexpose.y,
                    event.xgraphicsexpose.width, event.xgraphicsexpose.height);
        return false;
    case NoExpose:
        return false;
    case ConfigureNotify:
        return moved(top, event.xconfigure);
    case DestroyNotify:
        return destroyedOutside(top);
    default:
        return input_.deliver(top, event, inputContextFor(top, event.type));
    }
}

bool X11Display::destroyedOutside(HWND top) {
    // Our own windows are forgotten before they are destroyed, so this one was destroyed
    // by another client. Nothing of it is left to destroy when the window goes.
    auto found = topLevels_.find(top);
    found->second->forgetWindow();
    byWindow_.erase(found->second->window());
    topLevels_.erase(found);
    exposed_.erase(top);
    inputDestroyed(top);
    return true;
}

bool X11Display::moved(HWND top, const XConfigureEvent& event) {
    // A real event gives the place inside the desktop's frame; ask for the screen's.
    int x = event.x;
    int y = event.y;
    Window child = 0;
    if (!event.send_event) {
        XTranslateCoordinates(display_, event.window, DefaultRootWindow(display_), 0, 0, &x, &y,
                              &child);
    }
    if (!topLevels_.at(top)->noteMoved(x, y)) {
        return false;
    }
    inputMoved(top, x, y);
    return true;
}

void X11Display::noteTime(const XEvent& event) {
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        lastTime_ = event.xkey.time;
        break;
    case ButtonPress:
    case ButtonRelease:
        lastTime_ = event.xbutton.time;
        break;
    default:
        break;
    }
}

XIM X11Display::inputMethod() {
    if (!inputMethodTried_ && !composeStartsMayBeKnown_) {
        inputMethodTried_ = true;
        inputMethod_.reset(openInputMethod(display_));
    }
    return inputMethod_.get();
}

void X11Display::openInputMethodFor(XKeyEvent& key) {
    if (inputMethodTried_ || inputMethod() != nullptr) {
        return;
    }
    // Read at the first key rather than at start-up or the first focus.
    if (!composeStartsRead_) {
        composeStartsRead_ = true;
        composeStarts_ = X11ComposeStarts::forEnvironment();
    }
    const KeySym symbol = keyEventSymbol(key);
    const HWND top = topLevelOf(key.window);
    if (top == nullptr || !composeStarts_.mayStart(symbol)) {
        return;
    }
    inputMethodTried_ = true;
    inputMethod_.reset(openInputMethod(display_));
    // The key goes to the context's filter next, as every key after it.
    topLevels_.at(top)->inputContext(inputMethod_.get(), true);
}

XIC X11Display::inputContextFor(HWND top, int eventType) {
    const bool keys = eventType == KeyPress || eventType == KeyRelease;
    const bool typing = keys || eventType == FocusIn || eventType == FocusOut;
    return typing ? topLevels_.at(top)->inputContext(inputMethod(), keys) : nullptr;
}

HWND X11Display::topLevelOf(Window window) const {
    auto found = byWindow_.find(window);
    return found == byWindow_.end() ? nullptr : found->second;
}

Window X11Display::windowOf(HWND top) const {
    auto found = topLevels_.find(top);
    return found == topLevels_.end() ? 0 : found->second->window();
}

bool X11Display::setClipboardText(const std::u16string& text) {
    return clipboard_.set(X11Clipboard::Selection::Clipboard, text, lastTime_);
}

bool X11Display::getClipboardText(std::u16string& text) {
    return clipboard_.get(X11Clipboard::Selection::Clipboard, text, lastTime_, clipboardTimeoutMs);
}

bool X11Display::setPrimaryText(const std::u16string& text) {
    return clipboard_.set(X11Clipboard::Selection::Primary, text, lastTime_);
}

bool X11Display::getPrimaryText(std::u16string& text) {
    return clipboard_.get(X11Clipboard::Selection::Primary, text, lastTime_, clipboardTimeoutMs);
}

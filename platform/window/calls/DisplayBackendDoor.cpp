// The backend-side entry points: installing a backend, handing out backing images, and
// the full reset that gives each test a clean window manager.
#include "platform/window/DisplayBackend.h"
#include "platform/window/painting/DeferredMoves.h"

#include "platform/window/calls/WindowLifetime.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>
#include <cstdlib>

void setDisplayBackend(std::unique_ptr<DisplayBackend> backend) {
    WindowSystem& ws = windowSystem();
    ws.setBackend(std::move(backend));
    // The new display has a picture of nothing yet: the next present sends all of it.
    for (HWND top : ws.topLevels()) {
        if (WindowRecord* t = ws.find(top)) {
            presenting::restart(*t);
        }
    }
}

DisplayBackend* displayBackend() {
    return &windowSystem().backend();
}

cairo_surface_t* backingImage(HWND top) {
    WindowRecord* t = findWindow(top);
    if (t == nullptr || t->parent != nullptr) {
        return nullptr;
    }
    deferredMoves::settleForShowing(*t);
    return t->image;
}

namespace {

int currentScale = 1;

} // namespace

int interfaceScale() {
    return currentScale;
}

void setInterfaceScale(int scale) {
    currentScale = std::clamp(scale, 1, maxInterfaceScale);
}

int scaleFromEnvironment() {
    const char* text = std::getenv("TOLVAN_SCALE");
    if (text == nullptr || text[0] < '1' || text[0] > '0' + maxInterfaceScale || text[1] != 0) {
        return 0;
    }
    return text[0] - '0';
}

void resetWindowServices() {
    WindowSystem& ws = windowSystem();
    // The windows still open are destroyed as DestroyWindow destroys them, so that each
    // procedure hears WM_DESTROY and WM_NCDESTROY and frees what it keeps per window (the
    // controls' records). Focus, activation and capture are dropped first, unannounced as
    // before: a reset tells the windows of their end and of nothing else, and a test may
    // have left hooks behind that reach objects it has already destroyed. A procedure may
    // open a window while it is being destroyed; a few rounds take those too, and
    // whatever outlasts them is forgotten unheard.
    ws.forgetInput();
    for (int round = 0; round < 4 && !ws.topLevels().empty(); ++round) {
        for (HWND top : std::vector<HWND>(ws.topLevels())) {
            DestroyWindow(top);
        }
    }
    lifetime::discardAll();
    ws.forgetServices();
    setInterfaceScale(1);
}

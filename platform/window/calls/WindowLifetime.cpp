// Tearing down a record is where dangling state would creep in, so everything that may
// name the window forgets it here: the queues, the timers, focus, activation, capture,
// a dragged scroll bar, the parent's list of children and the display backend.
#include "platform/window/calls/WindowLifetime.h"

#include "platform/gdi/DrawingTarget.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowSystem.h"

#include <algorithm>

namespace lifetime {

namespace {

void releaseDeviceContexts(WindowRecord& w) {
    if (w.clientDc != nullptr) {
        releaseDeviceContext(w.clientDc);
    }
    if (w.windowDc != nullptr) {
        releaseDeviceContext(w.windowDc);
    }
    w.clientDc = nullptr;
    w.windowDc = nullptr;
    w.clientTarget.reset();
    w.windowTarget.reset();
}

void forgetEverywhere(HWND window) {
    windowSystem().forgetWindow(window);
}

void unlink(WindowRecord& w) {
    if (WindowRecord* parent = findWindow(w.parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
    }
    windowSystem().removeTopLevel(w.handle);
}

} // namespace

void discard(HWND window) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return;
    }
    bool top = w->parent == nullptr;
    forgetEverywhere(window);
    unlink(*w);
    releaseDeviceContexts(*w);
    painting::forgetPaintContexts(window);
    painting::releaseImage(*w);
    windowSystem().release(window);
    if (top) {
        windowSystem().backend().topLevelDestroyed(window);
    }
}

void discardAll() {
    WindowSystem& ws = windowSystem();
    for (HWND h : ws.allWindows()) {
        WindowRecord* w = ws.find(h);
        releaseDeviceContexts(*w);
        painting::forgetPaintContexts(h);
        painting::releaseImage(*w);
    }
    ws.releaseAll();
}

} // namespace lifetime

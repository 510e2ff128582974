// The backend-side entry points: installing a backend, handing out backing images, and
// the full reset that gives each test a clean window manager.
#include "platform/window/DisplayBackend.h"

#include "platform/window/WindowLifetime.h"
#include "platform/window/WindowSystem.h"

void setDisplayBackend(std::unique_ptr<DisplayBackend> backend) {
    windowSystem().setBackend(std::move(backend));
}

DisplayBackend* displayBackend() {
    return &windowSystem().backend();
}

cairo_surface_t* backingImage(HWND top) {
    WindowRecord* t = findWindow(top);
    if (t == nullptr || t->parent != nullptr)
        return nullptr;
    return t->image;
}

void resetWindowServices() {
    WindowSystem& ws = windowSystem();
    lifetime::discardAll();
    ws.classes.clear();
    ws.queue.clear();
    ws.timers.clear();
    ws.clipboard.reset();
    ws.input = InputState{};
    ws.focus = nullptr;
    ws.active = nullptr;
    ws.capture = nullptr;
    ws.setBackend(nullptr);
}

// The one window table of the process, made on first use. The window manager joins the
// about-to-block door at the same moment: the door presents what was drawn and serves the
// display, which is painting's work, so the table itself stays below painting.
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/table/WindowSystem.h"

WindowSystem& windowSystem() {
    static WindowSystem* instance = [] {
        auto* ws = new WindowSystem();
        presenting::openBlockingDoor(*ws);
        return ws;
    }();
    return *instance;
}

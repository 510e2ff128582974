// The access module's entry: ATK's hooks first (the bridge asks for the root as it
// starts), then the bridge, then GLib's main context joins our waits and the windows are
// followed. Loaded by AccessStart.cpp only when an accessibility bus is there.
#include "platform/access/AccessStart.h"
#include "platform/access/AccessUtil.h"
#include "platform/access/GlibContextSource.h"
#include "platform/access/WindowFollowing.h"

#include <atk-bridge.h>

extern "C" __attribute__((visibility("default"))) bool tolvanAccessStart() {
    // Lives as long as the process: the bridge's connections stay on its context.
    static auto* context = new GlibContextSource();
    if (!context->ready()) {
        return false;
    }
    g_set_prgname("tolvan");
    assistive::installAtkUtil();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        return false;
    }
    addPollSource(context);
    assistive::followWindows();
    return true;
}

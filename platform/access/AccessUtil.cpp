// The AtkUtil overrides. A listener name of another form than "Toolkit:Type:signal" (the
// bridge tries "window:create" first) gets 0, which tells the bridge to use AtkWindow's
// signals instead.
#include "platform/access/AccessUtil.h"

#include "platform/access/AccessibleWindow.h"

#include <atk/atk.h>

#include <map>

namespace {

struct Listener {
    guint signal;
    gulong hook;
};

std::map<guint, Listener>& listeners() {
    static std::map<guint, Listener> all;
    return all;
}

guint nextListener = 1;

// Signals of an interface exist once its default vtable has been made.
void makeSignalsExist(GType type) {
    if (G_TYPE_IS_INTERFACE(type)) {
        g_type_default_interface_unref(g_type_default_interface_ref(type));
    } else if (G_TYPE_IS_CLASSED(type)) {
        g_type_class_unref(g_type_class_ref(type));
    }
}

guint addListener(GSignalEmissionHook hook, const gchar* eventType) {
    gchar** parts = g_strsplit(eventType != nullptr ? eventType : "", ":", 3);
    guint id = 0;
    if (g_strv_length(parts) == 3) {
        const GType type = g_type_from_name(parts[1]);
        if (type != 0) {
            makeSignalsExist(type);
            const guint signal = g_signal_lookup(parts[2], type);
            if (signal != 0) {
                const gulong hookId = g_signal_add_emission_hook(signal, 0, hook, nullptr, nullptr);
                id = nextListener++;
                listeners()[id] = Listener{signal, hookId};
            }
        }
    }
    g_strfreev(parts);
    return id;
}

void removeListener(guint id) {
    auto found = listeners().find(id);
    if (found != listeners().end()) {
        g_signal_remove_emission_hook(found->second.signal, found->second.hook);
        listeners().erase(found);
    }
}

AtkObject* root() {
    return assistive::rootAccessible();
}

const gchar* toolkitName() {
    return "Tolvan";
}

const gchar* toolkitVersion() {
    return TOLVAN_VERSION;
}

} // namespace

namespace assistive {

void installAtkUtil() {
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = addListener;
    util->remove_global_event_listener = removeListener;
    util->get_root = root;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    // The class stays referenced: the overrides live as long as the process.
}

} // namespace assistive

// The question to the session bus, through libdbus loaded only when there is a session
// bus to ask. The accessibility bus's launcher is never started by the question (no auto
// start), so a desktop without assistive technology keeps none running on our account.
#include "platform/access/AccessBusProbe.h"

#include <dbus/dbus.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

// The answer may not hold up start-up for long: a bus that is slow to answer is taken as
// one without assistive technology.
constexpr int answerTimeoutMs = 250;

const char* nonEmpty(const char* text) {
    return text != nullptr && text[0] != 0 ? text : nullptr;
}

// The session bus's address; empty when there is none. libdbus's own default would
// launch a bus when there is none, which a question must not do.
std::string sessionBusAddress() {
    if (const char* given = nonEmpty(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) {
        return given;
    }
    const char* runtime = nonEmpty(std::getenv("XDG_RUNTIME_DIR"));
    struct stat info {};
    if (runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
        S_ISSOCK(info.st_mode)) {
        return std::string("unix:path=") + runtime + "/bus";
    }
    return "";
}

// The few libdbus calls the question makes, looked up in the library once it is loaded.
struct DbusCalls {
    void (*errorInit)(DBusError*);
    void (*errorFree)(DBusError*);
    DBusConnection* (*openPrivate)(const char*, DBusError*);
    dbus_bool_t (*registerOnBus)(DBusConnection*, DBusError*);
    void (*close)(DBusConnection*);
    void (*unref)(DBusConnection*);
    DBusMessage* (*newCall)(const char*, const char*, const char*, const char*);
    void (*setAutoStart)(DBusMessage*, dbus_bool_t);
    dbus_bool_t (*appendArgs)(DBusMessage*, int, ...);
    DBusMessage* (*sendAndWait)(DBusConnection*, DBusMessage*, int, DBusError*);
    void (*messageUnref)(DBusMessage*);
    dbus_bool_t (*iterInit)(DBusMessage*, DBusMessageIter*);
    int (*iterType)(DBusMessageIter*);
    void (*iterRecurse)(DBusMessageIter*, DBusMessageIter*);
    void (*iterBasic)(DBusMessageIter*, void*);
};

template <class Function>
bool find(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    return out != nullptr;
}

bool load(void* library, DbusCalls& d) {
    return find(library, "dbus_error_init", d.errorInit) &&
           find(library, "dbus_error_free", d.errorFree) &&
           find(library, "dbus_connection_open_private", d.openPrivate) &&
           find(library, "dbus_bus_register", d.registerOnBus) &&
           find(library, "dbus_connection_close", d.close) &&
           find(library, "dbus_connection_unref", d.unref) &&
           find(library, "dbus_message_new_method_call", d.newCall) &&
           find(library, "dbus_message_set_auto_start", d.setAutoStart) &&
           find(library, "dbus_message_append_args", d.appendArgs) &&
           find(library, "dbus_connection_send_with_reply_and_block", d.sendAndWait) &&
           find(library, "dbus_message_unref", d.messageUnref) &&
           find(library, "dbus_message_iter_init", d.iterInit) &&
           find(library, "dbus_message_iter_get_arg_type", d.iterType) &&
           find(library, "dbus_message_iter_recurse", d.iterRecurse) &&
           find(library, "dbus_message_iter_get_basic", d.iterBasic);
}

// One boolean property of org.a11y.Status; false when the bus does not answer yes.
bool statusSays(const DbusCalls& d, DBusConnection* bus, const char* property) {
    DBusMessage* call =
        d.newCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    if (call == nullptr) {
        return false;
    }
    d.setAutoStart(call, FALSE);
    const char* interface = "org.a11y.Status";
    d.appendArgs(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                 DBUS_TYPE_INVALID);
    DBusError error;
    d.errorInit(&error);
    DBusMessage* reply = d.sendAndWait(bus, call, answerTimeoutMs, &error);
    d.messageUnref(call);
    d.errorFree(&error);
    if (reply == nullptr) {
        return false;
    }
    bool yes = false;
    DBusMessageIter top, variant;
    if (d.iterInit(reply, &top) && d.iterType(&top) == DBUS_TYPE_VARIANT) {
        d.iterRecurse(&top, &variant);
        if (d.iterType(&variant) == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t value = FALSE;
            d.iterBasic(&variant, &value);
            yes = value != FALSE;
        }
    }
    d.messageUnref(reply);
    return yes;
}

bool desktopAccessibilityOn(const std::string& address) {
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    DbusCalls d{};
    bool on = false;
    if (load(library, d)) {
        DBusError error;
        d.errorInit(&error);
        DBusConnection* bus = d.openPrivate(address.c_str(), &error);
        if (bus != nullptr && d.registerOnBus(bus, &error)) {
            on = statusSays(d, bus, "IsEnabled") || statusSays(d, bus, "ScreenReaderEnabled");
        }
        d.errorFree(&error);
        if (bus != nullptr) {
            d.close(bus);
            d.unref(bus);
        }
    }
    // libdbus stays loaded: the bridge loads it again anyway, and it keeps process-wide
    // state that does not survive being unloaded.
    return on;
}

} // namespace

bool accessibilityBusWanted() {
    if (nonEmpty(std::getenv("AT_SPI_BUS_ADDRESS")) != nullptr) {
        return true;
    }
    const std::string address = sessionBusAddress();
    return !address.empty() && desktopAccessibilityOn(address);
}

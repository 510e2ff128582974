// Interns every atom with one XInternAtoms call, from a table that pairs each name with
// the field it fills.
#include "platform/display/x11/X11Atoms.h"

#include <iterator>

X11Atoms::X11Atoms(Display* display) {
    struct Entry {
        const char* name;
        Atom* field;
    };
    const Entry entries[] = {
        {"WM_PROTOCOLS", &wmProtocols},
        {"WM_DELETE_WINDOW", &wmDeleteWindow},
        {"_NET_WM_PING", &netWmPing},
        {"_NET_WM_NAME", &netWmName},
        {"_NET_WM_ICON_NAME", &netWmIconName},
        {"_NET_WM_ICON", &netWmIcon},
        {"_NET_WM_PID", &netWmPid},
        {"_MOTIF_WM_HINTS", &motifWmHints},
        {"UTF8_STRING", &utf8String},
        {"CLIPBOARD", &clipboard},
        {"TARGETS", &targets},
        {"TIMESTAMP", &timestamp},
        {"TEXT", &text},
        {"INCR", &incr},
        {"TOLVAN_SELECTION", &selectionTransfer},
    };
    constexpr int count = static_cast<int>(std::size(entries));
    char* names[count];
    for (int i = 0; i < count; ++i) {
        names[i] = const_cast<char*>(entries[i].name); // Xlib only reads them
    }
    Atom atoms[count] = {};
    XInternAtoms(display, names, count, False, atoms);
    for (int i = 0; i < count; ++i) {
        *entries[i].field = atoms[i];
    }
}

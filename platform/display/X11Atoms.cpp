// Interns every atom with one XInternAtoms call; the order of the names matches the
// order of the fields they fill.
#include "platform/display/X11Atoms.h"

// Needs an open connection, because the server is asked for the ids right here.
X11Atoms::X11Atoms(Display* display) {
    char* names[] = {
        const_cast<char*>("WM_PROTOCOLS"),
        const_cast<char*>("WM_DELETE_WINDOW"),
        const_cast<char*>("_NET_WM_PING"),
        const_cast<char*>("_NET_WM_NAME"),
        const_cast<char*>("_NET_WM_ICON_NAME"),
        const_cast<char*>("_NET_WM_ICON"),
        const_cast<char*>("_NET_WM_PID"),
        const_cast<char*>("UTF8_STRING"),
        const_cast<char*>("CLIPBOARD"),
        const_cast<char*>("TARGETS"),
        const_cast<char*>("INCR"),
        const_cast<char*>("TOLVAN_CLIPBOARD"),
    };
    // The two lists pair by index: names[7], UTF8_STRING, fills utf8String. A new atom goes at the
    // same place in both.
    Atom* fields[] = {&wmProtocols,   &wmDeleteWindow, &netWmPing, &netWmName,
                      &netWmIconName, &netWmIcon,      &netWmPid,  &utf8String,
                      &clipboard,     &targets,        &incr,      &clipboardTransfer};
    constexpr int count = sizeof(names) / sizeof(names[0]);
    // Catches a list that is longer than the other, but not two entries that are swapped.
    static_assert(count == sizeof(fields) / sizeof(fields[0]));
    Atom atoms[count] = {};
    // False lets the server create a name it does not know yet.
    XInternAtoms(display, names, count, False, atoms);
    for (int i = 0; i < count; ++i) {
        *fields[i] = atoms[i];
    }
}

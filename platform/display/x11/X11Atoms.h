// The X atoms the backend uses, interned once in a single round trip when the display
// opens. Nothing here talks to the server after that.
#pragma once

#include <X11/Xlib.h>

struct X11Atoms {
    explicit X11Atoms(Display* display);

    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom netWmPing;
    Atom netWmName;
    Atom netWmIconName;
    Atom netWmIcon;
    Atom netWmPid;
    Atom motifWmHints;
    Atom utf8String;
    Atom clipboard;
    Atom targets;
    Atom timestamp;
    Atom text;
    Atom incr;
    Atom selectionTransfer;
};

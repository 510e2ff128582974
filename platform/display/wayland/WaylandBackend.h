// Opens the Wayland display backend for the process entry, without bringing the Wayland
// headers into the caller. The compositor is the one WAYLAND_DISPLAY names.
// The program never links the backend: it is the module tolvan-wayland.so beside the
// program, loaded by platform/entry only when the Wayland display is chosen, so that an
// X11 or headless start maps none of libwayland or xkbcommon. Tests link it directly.
#pragma once

#include "platform/window/DisplayBackend.h"

#include <memory>
#include <string>

// Null, with the reason in error, when no compositor answers within a second or it lacks
// what the program needs to show a window.
std::unique_ptr<DisplayBackend> openWaylandDisplay(std::string& error);

// The module's one entry, looked up by name once it is loaded: openWaylandDisplay, its
// backend handed over to the caller, who owns it from then on.
extern "C" DisplayBackend* tolvanWaylandOpen(std::string& error);
constexpr const char* waylandModuleEntry = "tolvanWaylandOpen";
constexpr const char* waylandModuleFile = "tolvan-wayland.so";

// Opens the Wayland display backend for the process entry, without bringing the Wayland
// headers into the caller. The compositor is the one WAYLAND_DISPLAY names.
#pragma once

#include "platform/window/DisplayBackend.h"

#include <memory>
#include <string>

// Null, with the reason in error, when no compositor answers within a second or it lacks
// what the program needs to show a window.
std::unique_ptr<DisplayBackend> openWaylandDisplay(std::string& error);

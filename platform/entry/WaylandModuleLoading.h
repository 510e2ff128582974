// Loading the Wayland display module from the program's own folder, where the build and
// the package both put it. The module is loaded only when the Wayland display is chosen;
// an X11 or headless start never maps it or the libraries it needs.
#pragma once

#include "platform/window/DisplayBackend.h"

#include <memory>
#include <string>

// Loads the module, resolving all of its symbols at once (a library or a program call it
// lacks fails here, not in the middle of a run), and opens its display. Null, with the
// reason in error, when either fails: moduleLoaded then says which (false: error names
// the module's file and the loader's reason). A module whose display did not open is
// given back, so a start that goes on without it carries none of it.
std::unique_ptr<DisplayBackend> openWaylandFromModule(std::string& error, bool& moduleLoaded);

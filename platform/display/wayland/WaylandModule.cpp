// The Wayland module's entry, the one symbol the program looks up in tolvan-wayland.so.
// Everything else of the module stays hidden; its calls into the platform resolve against
// the program that loads it (ModuleImports.list).
#include "platform/display/wayland/WaylandBackend.h"

extern "C" __attribute__((visibility("default"))) DisplayBackend*
tolvanWaylandOpen(std::string& error) {
    return openWaylandDisplay(error).release();
}

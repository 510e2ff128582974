// A stand-in for the Wayland module (its entry as WaylandBackend.h declares it) that
// calls a function no program defines: loading it must fail at once, with the symbol
// named, and not when the call is first made.
#include <string>

class DisplayBackend;
void tolvanTestNothingDefinesThis();

extern "C" __attribute__((visibility("default"))) DisplayBackend* tolvanWaylandOpen(std::string&) {
    tolvanTestNothingDefinesThis();
    return nullptr;
}

// The program's side of assistive technology: when an accessibility bus wants the
// program (AccessBusProbe.h), the access module beside the program is loaded and started;
// otherwise nothing of ATK, GLib or the bridge is ever loaded.
#pragma once

// The module's one entry, looked up by name once it is loaded: true when the bridge runs.
extern "C" bool tolvanAccessStart();
constexpr const char* accessModuleEntry = "tolvanAccessStart";
constexpr const char* accessModuleFile = "tolvan-access.so";

// Call once the display is open and before the first window is made. A module that is
// missing or fails is said on standard error; the program runs on without it.
void startAccessibility();

// Picks the display backend for the process from its environment and installs it:
// TOLVAN_DISPLAY=headless gives the headless display (TOLVAN_SCRIPT may name its input
// script), TOLVAN_DISPLAY=wayland the compositor that WAYLAND_DISPLAY names, and
// TOLVAN_DISPLAY=x11 the X display that DISPLAY names. With no setting, the compositor
// when WAYLAND_DISPLAY names one that answers within a second, else the X display.
#pragma once

#include <string>

// The two values are the variables' contents, null when unset. False, with the message
// to show in error, when no backend can be installed; nothing is installed then.
bool installDisplayBackend(const char* displayChoice, const char* scriptPath, std::string& error);

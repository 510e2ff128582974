// Opens the X11 display backend for the process entry, without bringing Xlib into the
// caller. The display is the one DISPLAY names.
#pragma once

#include "platform/window/DisplayBackend.h"

#include <memory>
#include <string>

// Null, with the reason in error (such as "cannot open the X display \":5\""), when no
// display can be opened or it cannot show the program's images.
std::unique_ptr<DisplayBackend> openX11Display(std::string& error);

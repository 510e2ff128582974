// The font configuration the drawing layer reads instead of the system's whole one: the
// system's font folders and their caches, and fallbacks from the faces the tool draws
// with to the sans faces that cover what those lack (Armenian, CJK and the rest). The
// system's files of rendering rules and aliases are not read: the tool fixes its own
// antialiasing and hinting and names its faces itself (FaceMapping.cpp).
#pragma once

#include <fontconfig/fontconfig.h>

// Made and made current on first use, before anything else of fontconfig or pango's font
// maps reads a configuration; every later call gives the same one.
FcConfig* toolFontConfig();

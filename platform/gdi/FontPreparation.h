// Getting fonts ready to draw before the first text in them is shown: their glyphs are
// rendered into cairo's cache while the loop has nothing else to do.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <functional>
#include <span>

// Prepares the faces of `fonts` (handles that are not fonts are passed over) that have
// been measured with but have drawn nothing yet (FontFace::prepareForDrawing), stopping
// between faces once `stop` says so. Gives how many faces it prepared.
std::size_t prepareFontsForDrawing(std::span<const HFONT> fonts, int deviceScale,
                                   const std::function<bool()>& stop = nullptr);

// Paints the program's own icon: a small handheld whose dark screen shows echo rings
// spreading from a source, in the handheld's grey, navy and signal green. Drawn at each
// size by hand, so that the small one stays crisp rather than being shrunk.
#pragma once

#include "platform/gdi/IconImage.h"

#include <memory>

class ProgramIcon {
  public:
    // The one shared image, painted on first use.
    static std::shared_ptr<const IconImage> image();

  private:
    static std::vector<std::uint32_t> paint(int size);
    static void drawBody(cairo_t* cr, bool small);
    static void drawEcho(cairo_t* cr, bool small);
};

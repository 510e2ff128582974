// One GDI font made real: the LOGFONTW it was made from, the pango description of the
// installed face that stands in for it, its text metrics and its horizontal scale.
// It measures and draws single lines; breaking text into lines is TextBlock's job, and
// clipping and colours are the device context's.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/LayoutCache.h"
#include "platform/gdi/Utf8Run.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

class FontFace {
  public:
    explicit FontFace(const LOGFONTW& spec);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const LOGFONTW& logFont() const { return spec; }
    const TEXTMETRICW& metrics() const { return textMetrics; }
    const std::string& family() const { return familyName; }
    double horizontalScale() const { return scaleX; }

    // Width in pixels of one line.
    int width(const Utf8Run& run) const;
    // widths[i] = width of the first i+1 UTF-16 units, for carets and selections.
    void prefixWidths(const Utf8Run& run, std::vector<int>& widths) const;
    // Draws one line with the top of its cell at (x, y) in the current user space. The
    // unit at underlineAt (or none, when negative) is underlined, as a prefix mark is.
    void draw(cairo_t* cr, double x, double y, const Utf8Run& run, int underlineAt,
              COLORREF colour) const;

  private:
    PangoLayout* makeLayout(const Utf8Run& run, int underlineAt) const;
    // The kept layout of a run; valid until the next measuring or drawing call.
    PangoLayout* layoutFor(const Utf8Run& run, int underlineAt) const;
    void measure(int cellHeight, int emHeight);
    void measureWidths(double naturalAverage);
    void describeStyle();
    static PangoContext* sharedContext();

    LOGFONTW spec;
    TEXTMETRICW textMetrics{};
    std::string familyName;
    PangoFontDescription* description = nullptr;
    double scaleX = 1.0;
    // Every layout of this face is laid out with the same description and context, so
    // one laid out for measuring is the one that draws.
    mutable LayoutCache layouts;
};

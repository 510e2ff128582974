// One GDI font made real: the LOGFONTW it was made from, the installed face that stands
// in for it, its text metrics and its horizontal squeeze. Nothing is sized or loaded
// until the font is first measured or drawn, and every handle made from the same
// LOGFONTW shares one face. It measures and draws single lines; breaking text into
// lines is TextBlock's job, and clipping and colours are the device context's.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/LayoutCache.h"
#include "platform/gdi/LineWidthCache.h"
#include "platform/gdi/PieceWidthCache.h"
#include "platform/gdi/Utf8Run.h"

#include <pango/pangocairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FontFace {
  public:
    explicit FontFace(const LOGFONTW& spec);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face of a LOGFONTW, shared with every other live font made from the same one.
    static std::shared_ptr<const FontFace> shared(const LOGFONTW& spec);
    // How many faces have been sized in this process: a test sees what was loaded.
    static std::size_t facesSized();
    // Draws every printable ASCII character at the device scale into a scratch image in
    // each of `faces` that a control has measured with but that has drawn nothing yet
    // (the log's, before its first line), so that their glyphs are ready before anything
    // shows them: the loop does it for the windows' fonts when it first has nothing to
    // do, after the first frame. It stops between faces once `stop` says so (input
    // came), and a later call goes on with the faces left.
    // Gives how many faces it prepared.
    static std::size_t prepareForDrawing(std::span<const std::shared_ptr<const FontFace>> faces,
                                         int deviceScale,
                                         const std::function<bool()>& stop = nullptr);

    const LOGFONTW& logFont() const { return spec; }
    // Height, ascent, widths and the rest, all from the face's design tables.
    const TEXTMETRICW& metrics() const { return prepared().metrics; }
    int cellHeight() const { return metrics().tmHeight; }
    int ascent() const { return metrics().tmAscent; }
    const std::string& family() const;
    double horizontalScale() const;

    // The estimated memory of the layouts and widths this face keeps.
    std::size_t keptBytes() const {
        return layouts.bytes() + pieceWidths.bytes() + lineWidths.bytes();
    }

    // Width in pixels of one line. A long line is measured and drawn in pieces
    // (RunPieces.h), so what it costs in memory stays bounded whatever its length.
    int width(const Utf8Run& run) const;
    // The same for a line's UTF-16 text, kept by the text when the line is not long, so
    // that a line measured again is neither converted nor laid out.
    int lineWidth(std::u16string_view text) const;
    // widths[i] = width of the first i+1 UTF-16 units, for carets and selections; gives
    // back the line's width, as width() would.
    int prefixWidths(const Utf8Run& run, std::vector<int>& widths) const;
    // Draws one line with the top of its cell at (x, y) in the current user space. The
    // glyphs keep the places they were measured at and are rasterised at whatever scale
    // the user space has, so a larger device scale draws sharper glyphs, not larger
    // pixels. The unit at underlineAt (or none, when negative) is underlined, as a
    // prefix mark is.
    void draw(cairo_t* cr, double x, double y, const Utf8Run& run, int underlineAt,
              COLORREF colour) const;

  private:
    struct Sizing {
        // Declared so that std::optional<Sizing> below sees a default-constructible type
        // while FontFace is still incomplete (clang asks at that point).
        Sizing() {}
        TEXTMETRICW metrics{};
        std::string family;
        PangoFontDescription* description = nullptr;
        PangoContext* context = nullptr; // shared by every face
        double scaleX = 1.0;
    };

    Sizing& prepared() const;
    void size(Sizing& out) const;
    PangoLayout* makeLayout(const Utf8Run& run, int underlineAt) const;
    // The prefix widths from one layout of the run; gives back its width.
    int layoutPrefixWidths(const Utf8Run& run, std::vector<int>& widths) const;
    // The prefix widths of one piece of a long run, kept by its text.
    const std::vector<int>& piecePrefixWidths(const Utf8Run& piece) const;
    void drawLayout(cairo_t* cr, double x, double y, const Utf8Run& run, int underlineAt) const;
    // Layout widths are in user space, before the squeeze; pixels are after it.
    int toPixels(int pangoUnits) const;

    LOGFONTW spec;
    mutable std::optional<Sizing> sized;
    // Every layout of this face is laid out with the same description and context, so
    // one laid out for measuring is the one that draws, at any device scale.
    mutable LayoutCache layouts;
    mutable PieceWidthCache pieceWidths;
    mutable LineWidthCache lineWidths;
    mutable bool drewText = false;
};

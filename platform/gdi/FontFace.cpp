// Sizing a face so that its cell (ascent + descent) is the height asked for, from the
// face's design proportions, and the measuring and drawing of single lines with pango.
// The squeeze is part of the font itself (a fontconfig matrix), so pango shapes, hints
// and rounds the squeezed glyphs in pixels: advances are whole pixels, strokes sit on
// them, and what is measured is what is drawn.
#include "platform/gdi/FontFace.h"

#include "platform/gdi/FaceDesign.h"
#include "platform/gdi/FaceMapping.h"
#include "platform/gdi/FontConfiguration.h"
#include "platform/gdi/RunPieces.h"

#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

namespace {

constexpr int defaultCellHeight = 13; // lfHeight 0: the handheld's dialog text size
constexpr int maxPixelHeight = 1000;  // anything taller is a mistake, not a font
constexpr double minScale = 0.5;
constexpr double maxScale = 2.0;
constexpr double squeezeSteps = 4096; // squeezes closer than this are one
// Enough for the lines of a few controls in view, each measured and drawn, and the
// prefixes a caret is placed by (about a hundred lines of the log).
constexpr std::size_t layoutBudget = 1 << 20;
// The widths of about a million characters of long lines.
constexpr std::size_t pieceWidthBudget = 6 << 20;
// The widths of a thousand or two log lines.
constexpr std::size_t lineWidthBudget = 256 << 10;

std::size_t sizedSoFar = 0;

std::u16string faceOf(const LOGFONTW& spec) {
    std::u16string face;
    for (int i = 0; i < LF_FACESIZE && spec.lfFaceName[i] != 0; ++i) {
        face += spec.lfFaceName[i];
    }
    return face;
}

PangoWeight weightOf(LONG weight) {
    if (weight <= 0) {
        return PANGO_WEIGHT_NORMAL;
    }
    return static_cast<PangoWeight>(std::clamp<LONG>(weight, 100, 1000));
}

int clampHeight(LONG height) {
    std::int64_t h = height;
    return static_cast<int>(std::clamp<std::int64_t>(h < 0 ? -h : h, 1, maxPixelHeight));
}

// The squeeze travels in the description's variations, under an axis no font has, which
// pango puts into the pattern; the one font map turns it into the pattern's font matrix.
// So every squeeze of a face shares the font map, and with it the face's file and tables.
constexpr const char* squeezeAxis = "Tsqz=";

std::string squeezeVariation(double squeeze) {
    long steps = std::lround(squeeze * squeezeSteps);
    return squeezeAxis + std::to_string(steps);
}

void addSqueeze(FcPattern* pattern, gpointer) {
    FcChar8* variations = nullptr;
    if (FcPatternGetString(pattern, FC_FONT_VARIATIONS, 0, &variations) != FcResultMatch) {
        return;
    }
    std::string text(reinterpret_cast<const char*>(variations));
    if (text.rfind(squeezeAxis, 0) != 0) {
        return;
    }
    double squeeze = std::atol(text.c_str() + std::strlen(squeezeAxis)) / squeezeSteps;
    FcPatternDel(pattern, FC_FONT_VARIATIONS);
    if (squeeze > 0 && std::lround(squeeze * squeezeSteps) != std::lround(squeezeSteps)) {
        FcMatrix matrix;
        FcMatrixInit(&matrix);
        matrix.xx = squeeze;
        FcPatternAddMatrix(pattern, FC_MATRIX, &matrix);
    }
}

// The context is let go when the process ends, so that the font map and its caches are
// freed instead of left unreachable.
struct KeptContext {
    PangoContext* context;
    ~KeptContext() { g_object_unref(context); }
};

// The one font map, and a context on it with greyscale antialiasing, vertical hinting
// and whole-pixel advances.
PangoContext* sharedContext() {
    static KeptContext kept{[] {
        FcConfig* config = toolFontConfig(); // current before pango's thread looks for one
        PangoFontMap* map = pango_cairo_font_map_new();
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
        pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(map), addSqueeze, nullptr,
                                                 nullptr);
        // Pango reads the font configuration on a thread of its own, and its first layout
        // waits for that thread. The wait is taken here, at once (the configuration is
        // loaded already), so that a process forked after this, without the thread, never
        // waits for it.
        pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(map));
        PangoContext* made = pango_font_map_create_context(map);
        g_object_unref(map); // the context keeps it
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }()};
    return kept.context;
}

// An advance (per em) in whole pixels as pango gives it for a hinted font: the size is
// kept in whole pango units, harfbuzz scales the advance to pango units at that size
// times the squeeze, and pango rounds that half up to a whole pixel. Every step keeps the
// order of advances, so the widest advance comes out as the widest character measured.
LONG shapedAdvance(double perEm, double em, double squeeze) {
    double size = std::trunc(em * PANGO_SCALE);
    double scaled = std::round(perEm * std::trunc(size * squeeze));
    return static_cast<LONG>(std::floor(scaled / PANGO_SCALE + 0.5));
}

void describeStyle(const LOGFONTW& spec, TEXTMETRICW& tm) {
    tm.tmWeight = spec.lfWeight == 0 ? FW_NORMAL : spec.lfWeight;
    tm.tmItalic = spec.lfItalic ? 1 : 0;
    tm.tmUnderlined = spec.lfUnderline ? 1 : 0;
    tm.tmStruckOut = spec.lfStrikeOut ? 1 : 0;
    tm.tmCharSet = spec.lfCharSet;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = u'?';
    tm.tmBreakChar = u' ';
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
}

// The bytes that tell two fonts apart: the face name up to its terminator, and every
// other field.
std::string keyOf(const LOGFONTW& spec) {
    return std::string(reinterpret_cast<const char*>(&spec), sizeof spec);
}

} // namespace

FontFace::FontFace(const LOGFONTW& font)
    : spec(font),
      layouts([this](const Utf8Run& run, int underlineAt) { return makeLayout(run, underlineAt); },
              layoutBudget),
      pieceWidths(pieceWidthBudget), lineWidths(lineWidthBudget) {
    bool ended = false;
    for (WCHAR& c : spec.lfFaceName) {
        ended = ended || c == 0;
        if (ended) {
            c = 0;
        }
    }
    spec.lfFaceName[LF_FACESIZE - 1] = 0;
}

FontFace::~FontFace() {
    layouts.clear();
    if (sized) {
        pango_font_description_free(sized->description);
    }
}

namespace {

std::unordered_map<std::string, std::weak_ptr<const FontFace>>& liveFaces() {
    static std::unordered_map<std::string, std::weak_ptr<const FontFace>> live;
    return live;
}

} // namespace

std::shared_ptr<const FontFace> FontFace::shared(const LOGFONTW& spec) {
    auto& live = liveFaces();
    auto made = std::make_shared<const FontFace>(spec);
    std::string key = keyOf(made->spec);
    if (std::shared_ptr<const FontFace> known = live[key].lock()) {
        return known;
    }
    // Dead entries go when their slot is asked for again; a sweep keeps the table from
    // growing with fonts that are made once and deleted.
    if (live.size() > 256) {
        std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
    }
    live[key] = made;
    return made;
}

std::size_t FontFace::facesSized() {
    return sizedSoFar;
}

std::size_t FontFace::prepareForDrawing(std::span<const std::shared_ptr<const FontFace>> faces,
                                        int deviceScale, const std::function<bool()>& stop) {
    std::vector<const FontFace*> waiting;
    for (const auto& face : faces) {
        if (face != nullptr && face->sized && !face->drewText &&
            std::find(waiting.begin(), waiting.end(), face.get()) == waiting.end()) {
            waiting.push_back(face.get());
        }
    }
    if (waiting.empty()) {
        return 0;
    }
    // Every printable ASCII character: the log's lines, its statistics and host names are
    // made of them, and a glyph met for the first time is rendered in the frame that
    // shows it, the finished frame of a first run.
    std::u16string sample;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        sample.push_back(c);
    }
    // Pieces of 32 characters fit across the scratch in any face of the sizes controls
    // use, so that every glyph is drawn and kept in cairo's cache of the scaled font;
    // each piece is drawn over the last, since only the cache is wanted.
    constexpr std::size_t piece = 32;
    int scale = std::clamp(deviceScale, 1, 8);
    cairo_surface_t* scratch =
        cairo_image_surface_create(CAIRO_FORMAT_A8, 1024 * scale, 48 * scale);
    cairo_surface_set_device_scale(scratch, scale, scale);
    cairo_t* cr = cairo_create(scratch);
    std::size_t done = 0;
    for (const FontFace* face : waiting) {
        if (done > 0 && stop && stop()) {
            break;
        }
        for (std::size_t at = 0; at < sample.size(); at += piece) {
            Utf8Run run(sample.data() + at, std::min(piece, sample.size() - at));
            face->draw(cr, 0, 0, run, -1, RGB(0, 0, 0));
        }
        ++done;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return done;
}

FontFace::Sizing& FontFace::prepared() const {
    if (!sized) {
        sized.emplace();
        size(*sized);
        ++sizedSoFar;
    }
    return *sized;
}

const std::string& FontFace::family() const {
    return prepared().family;
}

double FontFace::horizontalScale() const {
    return prepared().scaleX;
}

// Ascent and descent come from the face's proportions, rounded as the handheld rounds
// them, rather than from hinted metrics, which round each of them up. lfWidth asks for
// an average character width: the face is squeezed or stretched sideways, within
// reason, since pango has no width axis for these faces.
void FontFace::size(Sizing& out) const {
    out.family = FaceMapping::familyFor(faceOf(spec));
    const FaceDesign& design = FaceDesign::of(out.family, weightOf(spec.lfWeight), spec.lfItalic);
    double cellRatio = design.ascent + design.descent > 0 ? design.ascent + design.descent : 1.0;
    int cellHeight = spec.lfHeight == 0  ? defaultCellHeight
                     : spec.lfHeight > 0 ? clampHeight(spec.lfHeight)
                                         : 0;
    double em = cellHeight > 0 ? cellHeight / cellRatio : clampHeight(spec.lfHeight);
    int cell = cellHeight > 0 ? cellHeight : static_cast<int>(std::lround(em * cellRatio));
    TEXTMETRICW& tm = out.metrics;
    tm.tmHeight = std::max(cell, 1);
    tm.tmAscent = std::clamp<LONG>(std::lround(em * design.ascent), 1, tm.tmHeight);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - std::lround(em));
    tm.tmExternalLeading = std::max<LONG>(0, std::lround(em * design.lineGap));
    double naturalAverage = design.averageWidth * em;
    if (spec.lfWidth > 0 && naturalAverage > 0) {
        out.scaleX = std::clamp(spec.lfWidth / naturalAverage, minScale, maxScale);
    }
    out.scaleX = std::lround(out.scaleX * squeezeSteps) / squeezeSteps;
    out.context = sharedContext();
    tm.tmAveCharWidth = std::max<LONG>(1, std::lround(naturalAverage * out.scaleX));
    tm.tmMaxCharWidth =
        std::max<LONG>(tm.tmAveCharWidth, shapedAdvance(design.widestAdvance, em, out.scaleX));
    describeStyle(spec, tm);
    out.description = pango_font_description_new();
    pango_font_description_set_family(out.description, out.family.c_str());
    pango_font_description_set_weight(out.description, weightOf(spec.lfWeight));
    pango_font_description_set_style(out.description,
                                     spec.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(out.description, em * PANGO_SCALE);
    pango_font_description_set_variations(out.description, squeezeVariation(out.scaleX).c_str());
}

PangoLayout* FontFace::makeLayout(const Utf8Run& run, int underlineAt) const {
    PangoLayout* layout = pango_layout_new(prepared().context);
    pango_layout_set_font_description(layout, prepared().description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, run.bytes().data(), static_cast<int>(run.bytes().size()));
    PangoAttrList* attributes = pango_attr_list_new();
    if (spec.lfUnderline) {
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (spec.lfStrikeOut) {
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    }
    if (underlineAt >= 0 && static_cast<std::size_t>(underlineAt) < run.units()) {
        PangoAttribute* mark = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        mark->start_index = run.byteAt(underlineAt);
        mark->end_index = run.byteAt(underlineAt + 1);
        pango_attr_list_insert(attributes, mark);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    return layout;
}

// Advances are whole pixels already; rounding only takes off pango's unit error.
int FontFace::toPixels(int pangoUnits) const {
    return static_cast<int>(std::lround(pangoUnits / double(PANGO_SCALE)));
}

int FontFace::width(const Utf8Run& run) const {
    if (run.units() == 0) {
        return 0;
    }
    if (run.units() > longRunUnits) {
        std::vector<std::size_t> starts = pieceStarts(run);
        int total = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            std::size_t end = k + 1 < starts.size() ? starts[k + 1] : run.units();
            total += piecePrefixWidths(run.slice(starts[k], end)).back();
        }
        return total;
    }
    PangoRectangle logical;
    pango_layout_get_extents(layouts.layoutFor(run, -1), nullptr, &logical);
    return toPixels(logical.width);
}

int FontFace::lineWidth(std::u16string_view text) const {
    if (text.size() > longRunUnits) {
        return width(Utf8Run(text.data(), text.size()));
    }
    if (const int* kept = lineWidths.find(text)) {
        return *kept;
    }
    int pixels = width(Utf8Run(text.data(), text.size()));
    lineWidths.put(text, pixels);
    return pixels;
}

const std::vector<int>& FontFace::piecePrefixWidths(const Utf8Run& piece) const {
    if (const std::vector<int>* kept = pieceWidths.find(piece.bytes())) {
        return *kept;
    }
    std::vector<int> widths;
    layoutPrefixWidths(piece, widths);
    return pieceWidths.put(piece.bytes(), std::move(widths));
}

int FontFace::prefixWidths(const Utf8Run& run, std::vector<int>& widths) const {
    if (run.units() <= longRunUnits) {
        return layoutPrefixWidths(run, widths);
    }
    widths.assign(run.units(), 0);
    std::vector<std::size_t> starts = pieceStarts(run);
    int carried = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] : run.units();
        const std::vector<int>& part = piecePrefixWidths(run.slice(starts[k], end));
        for (std::size_t i = 0; i < part.size(); ++i) {
            widths[starts[k] + i] = carried + part[i];
        }
        carried += part.back();
    }
    return carried;
}

int FontFace::layoutPrefixWidths(const Utf8Run& run, std::vector<int>& widths) const {
    widths.assign(run.units(), 0);
    if (run.units() == 0) {
        return 0;
    }
    PangoLayout* layout = layouts.layoutFor(run, -1);
    // The right edge of each cluster, kept at the byte where the cluster ends.
    int length = static_cast<int>(run.bytes().size());
    std::vector<int> endAt(length + 1, -1);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        int start = pango_layout_iter_get_index(iter);
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        bool more = pango_layout_iter_next_cluster(iter);
        int end = more ? pango_layout_iter_get_index(iter) : length;
        if (end > start && end <= length) {
            endAt[end] = std::max(endAt[end], logical.x + logical.width);
        }
        if (!more) {
            break;
        }
    } while (true);
    pango_layout_iter_free(iter);
    // A prefix that ends inside a cluster takes the width up to the cluster before it.
    int carried = 0;
    std::size_t unit = 0;
    for (int byte = 0; byte <= length && unit < run.units(); ++byte) {
        if (endAt[byte] >= 0) {
            carried = endAt[byte];
        }
        while (unit < run.units() && run.byteAt(unit + 1) == byte) {
            widths[unit] = toPixels(carried);
            ++unit;
        }
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return toPixels(logical.width);
}

void FontFace::draw(cairo_t* cr, double x, double y, const Utf8Run& run, int underlineAt,
                    COLORREF colour) const {
    if (run.units() == 0) {
        return;
    }
    drewText = true;
    cairo_save(cr);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
    // Underlines and strike-outs are thin rectangles that pango fills with cairo; they
    // are antialiased like the glyphs, or a line thinner than a pixel could vanish.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    if (run.units() <= longRunUnits) {
        drawLayout(cr, x, y, run, underlineAt);
        cairo_restore(cr);
        return;
    }
    // Only the pieces that meet the clip are laid out, with a cell's height of slack on
    // each side for glyphs that reach past their advance.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    double slack = cellHeight();
    std::vector<std::size_t> starts = pieceStarts(run);
    double at = x;
    for (std::size_t k = 0; k < starts.size() && at < right + slack; ++k) {
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] : run.units();
        Utf8Run piece = run.slice(starts[k], end);
        int wide = piecePrefixWidths(piece).back();
        if (at + wide >= left - slack) {
            bool marked = underlineAt >= 0 && static_cast<std::size_t>(underlineAt) >= starts[k] &&
                          static_cast<std::size_t>(underlineAt) < end;
            drawLayout(cr, at, y, piece,
                       marked ? static_cast<int>(static_cast<std::size_t>(underlineAt) - starts[k])
                              : -1);
        }
        at += wide;
    }
    cairo_restore(cr);
}

void FontFace::drawLayout(cairo_t* cr, double x, double y, const Utf8Run& run,
                          int underlineAt) const {
    PangoLayout* layout = layouts.layoutFor(run, underlineAt);
    // The hinted baseline is a whole pixel; it is put on the cell's.
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_save(cr);
    cairo_translate(cr, x, y + ascent() - baseline);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

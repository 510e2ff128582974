// Sizing a face so that its cell (ascent + descent) is the height asked for, and the
// measuring and drawing of single lines with pango. All layouts share one context with
// greyscale antialiasing and whole-pixel glyph advances, so that what is measured is
// what is drawn.
#include "platform/gdi/FontFace.h"

#include "platform/gdi/FaceMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int defaultCellHeight = 13; // lfHeight 0: the handheld's dialog text size
constexpr int maxPixelHeight = 1000;  // anything taller is a mistake, not a font
constexpr double probeEm = 1000.0;
constexpr double minScale = 0.5;
constexpr double maxScale = 2.0;
// Enough for the lines of a few controls in view, each measured and drawn, and the
// prefixes a caret is placed by; a few hundred kilobytes at most per face.
constexpr std::size_t keptLayouts = 64;

std::u16string faceOf(const LOGFONTW& spec) {
    std::u16string face;
    for (int i = 0; i < LF_FACESIZE && spec.lfFaceName[i] != 0; ++i)
        face += spec.lfFaceName[i];
    return face;
}

PangoWeight weightOf(LONG weight) {
    if (weight <= 0)
        return PANGO_WEIGHT_NORMAL;
    return static_cast<PangoWeight>(std::clamp<LONG>(weight, 100, 1000));
}

struct FaceMetrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;
    double averageWidth = 0;
};

FaceMetrics metricsAt(PangoContext* context, PangoFontDescription* description, double em) {
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    FaceMetrics out;
    PangoFont* font = pango_context_load_font(context, description);
    if (font == nullptr)
        return out;
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    out.ascent = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE);
    out.descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
    out.height = pango_font_metrics_get_height(metrics) / double(PANGO_SCALE);
    out.averageWidth = pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE);
    pango_font_metrics_unref(metrics);
    g_object_unref(font);
    return out;
}

int clampHeight(LONG height) {
    std::int64_t h = height;
    return static_cast<int>(std::clamp<std::int64_t>(h < 0 ? -h : h, 1, maxPixelHeight));
}

} // namespace

PangoContext* FontFace::sharedContext() {
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* made = pango_font_map_create_context(map);
        g_object_unref(map); // the context keeps it
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return context;
}

FontFace::FontFace(const LOGFONTW& font)
    : spec(font),
      layouts([this](const Utf8Run& run, int underlineAt) { return makeLayout(run, underlineAt); },
              keptLayouts) {
    spec.lfFaceName[LF_FACESIZE - 1] = 0;
    familyName = FaceMapping::familyFor(faceOf(spec));
    description = pango_font_description_new();
    pango_font_description_set_family(description, familyName.c_str());
    pango_font_description_set_weight(description, weightOf(spec.lfWeight));
    pango_font_description_set_style(description,
                                     spec.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    if (spec.lfHeight < 0) {
        measure(0, clampHeight(spec.lfHeight));
    } else {
        measure(spec.lfHeight == 0 ? defaultCellHeight : clampHeight(spec.lfHeight), 0);
    }
}

FontFace::~FontFace() {
    pango_font_description_free(description);
}

// Either cellHeight (ascent + descent) or emHeight (the character height) is given.
// Ascent and descent come from the face's proportions, rounded as the handheld rounds
// them, rather than from hinted metrics, which round each of them up. The description
// is left at the size found, which is the size every layout uses.
void FontFace::measure(int cellHeight, int emHeight) {
    PangoContext* context = sharedContext();
    FaceMetrics probe = metricsAt(context, description, probeEm);
    double cellRatio =
        probe.ascent + probe.descent > 0 ? (probe.ascent + probe.descent) / probeEm : 1.0;
    double ascentRatio = probe.ascent > 0 ? probe.ascent / probeEm : 0.8;
    double em = cellHeight > 0 ? cellHeight / cellRatio : emHeight;
    int cell = cellHeight > 0 ? cellHeight : static_cast<int>(std::lround(em * cellRatio));
    TEXTMETRICW& tm = textMetrics;
    tm.tmHeight = std::max(cell, 1);
    tm.tmAscent = std::clamp<LONG>(std::lround(em * ascentRatio), 1, tm.tmHeight);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - std::lround(em));
    double gap = (probe.height - probe.ascent - probe.descent) / probeEm;
    tm.tmExternalLeading = std::max<LONG>(0, std::lround(em * gap));
    measureWidths(metricsAt(context, description, em).averageWidth);
    describeStyle();
}

// lfWidth asks for an average character width: the face is squeezed or stretched
// sideways, within reason, since pango has no width axis for these faces.
void FontFace::measureWidths(double naturalAverage) {
    TEXTMETRICW& tm = textMetrics;
    if (spec.lfWidth > 0 && naturalAverage > 0)
        scaleX = std::clamp(spec.lfWidth / naturalAverage, minScale, maxScale);
    tm.tmAveCharWidth = std::lround(naturalAverage * scaleX);
    std::u16string ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        ascii += c;
    Utf8Run run(ascii.data(), ascii.size());
    std::vector<int> widths;
    prefixWidths(run, widths);
    int previous = 0;
    for (int w : widths) {
        tm.tmMaxCharWidth = std::max<LONG>(tm.tmMaxCharWidth, w - previous);
        previous = w;
    }
}

void FontFace::describeStyle() {
    TEXTMETRICW& tm = textMetrics;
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

PangoLayout* FontFace::layoutFor(const Utf8Run& run, int underlineAt) const {
    return layouts.layoutFor(run, underlineAt);
}

PangoLayout* FontFace::makeLayout(const Utf8Run& run, int underlineAt) const {
    PangoLayout* layout = pango_layout_new(sharedContext());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, run.bytes().data(), static_cast<int>(run.bytes().size()));
    PangoAttrList* attributes = pango_attr_list_new();
    if (spec.lfUnderline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (spec.lfStrikeOut)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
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

int FontFace::width(const Utf8Run& run) const {
    if (run.units() == 0)
        return 0;
    PangoRectangle logical;
    pango_layout_get_extents(layoutFor(run, -1), nullptr, &logical);
    return static_cast<int>(std::lround(logical.width / double(PANGO_SCALE) * scaleX));
}

void FontFace::prefixWidths(const Utf8Run& run, std::vector<int>& widths) const {
    widths.assign(run.units(), 0);
    if (run.units() == 0)
        return;
    PangoLayout* layout = layoutFor(run, -1);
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
        if (end > start && end <= length)
            endAt[end] = std::max(endAt[end], logical.x + logical.width);
        if (!more)
            break;
    } while (true);
    pango_layout_iter_free(iter);
    // A prefix that ends inside a cluster takes the width up to the cluster before it.
    int carried = 0;
    std::size_t unit = 0;
    for (int byte = 0; byte <= length && unit < run.units(); ++byte) {
        if (endAt[byte] >= 0)
            carried = endAt[byte];
        while (unit < run.units() && run.byteAt(unit + 1) == byte) {
            widths[unit] = static_cast<int>(std::lround(carried / double(PANGO_SCALE) * scaleX));
            ++unit;
        }
    }
}

void FontFace::draw(cairo_t* cr, double x, double y, const Utf8Run& run, int underlineAt,
                    COLORREF colour) const {
    if (run.units() == 0)
        return;
    PangoLayout* layout = layoutFor(run, underlineAt);
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scaleX, 1.0);
    cairo_translate(cr, 0, textMetrics.tmAscent - baseline);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
    // Underlines and strike-outs are thin rectangles that pango fills with cairo; they
    // are antialiased like the glyphs, or a line thinner than a pixel could vanish.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

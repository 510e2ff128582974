// Reading a face's design metrics: fontconfig names the file, as it would for pango, and
// harfbuzz reads the tables at the face's own units, unhinted. The average width is the
// one pango reports (its sample text for the default language, shaped, over its length),
// so that a squeeze asked for by an average width means what it meant before.
#include "platform/gdi/FaceDesign.h"
#include "platform/gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pango.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

FcPattern* matchFile(const std::string& family, int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfig* config = toolFontConfig();
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// The widest advance among the printable ASCII characters, each on its own (no kerning
// with a neighbour), from the horizontal metrics table; characters the face lacks are
// left out.
double widestAsciiAdvance(hb_font_t* font) {
    double widest = 0;
    for (hb_codepoint_t c = 0x20; c < 0x7F; ++c) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font, c, &glyph)) {
            widest = std::max<double>(widest, hb_font_get_glyph_h_advance(font, glyph));
        }
    }
    return widest;
}

double sampleWidth(hb_font_t* font, const char* sample) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, sample, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    double total = 0;
    for (unsigned i = 0; i < count; ++i) {
        total += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    return total;
}

FaceDesign read(const char* file, int index) {
    FaceDesign design;
    hb_blob_t* blob = hb_blob_create_from_file(file);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    double em = hb_face_get_upem(face);
    hb_font_t* font = hb_font_create(face); // scaled at the face's own units
    hb_face_destroy(face);
    hb_font_extents_t extents{};
    if (em > 0 && hb_font_get_h_extents(font, &extents) && extents.ascender > 0) {
        design.ascent = extents.ascender / em;
        design.descent = -extents.descender / em;
        design.lineGap = extents.line_gap / em;
        const char* sample = pango_language_get_sample_string(pango_language_get_default());
        long length = g_utf8_strlen(sample, -1);
        double width = sampleWidth(font, sample);
        if (length > 0 && width > 0) {
            design.averageWidth = width / length / em;
        }
        if (double widest = widestAsciiAdvance(font); widest > 0) {
            design.widestAdvance = widest / em;
        }
    }
    hb_font_destroy(font);
    return design;
}

} // namespace

const FaceDesign& FaceDesign::of(const std::string& family, int weight, bool italic) {
    static std::map<std::tuple<std::string, int, bool>, FaceDesign> known;
    auto key = std::make_tuple(family, weight, italic);
    auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    FaceDesign design;
    if (FcPattern* match = matchFile(family, weight, italic)) {
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            design = read(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    return known.emplace(key, design).first->second;
}

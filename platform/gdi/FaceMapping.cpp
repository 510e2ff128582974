// The face table and the fontconfig look-up behind it. MS Sans Serif goes to Liberation
// Sans rather than DejaVu Sans: its TrueType successor has Arial's proportions, and
// DejaVu Sans runs about a tenth wider, which would push text out of controls laid out
// for the handheld's face. Tahoma and Verdana are wide faces and go to DejaVu Sans.
#include "platform/gdi/FaceMapping.h"
#include "platform/core/Utf.h"
#include "platform/gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

struct FaceAlias {
    const char* face; // lower case
    const char* family;
};

constexpr FaceAlias aliases[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
};

// Tried in order when a face is unknown or its stand-in is missing.
constexpr const char* sansChain[] = {"Liberation Sans", "DejaVu Sans"};

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Face names are short and nearly always ASCII; anything else cannot match the table
// and is looked up in fontconfig as UTF-8 (a lone surrogate as '?').
std::string faceUtf8(const std::u16string& face) {
    return utf16ToUtf8(face.data(), static_cast<long>(face.size()), "?", nullptr);
}

std::string sansDefault() {
    for (const char* family : sansChain) {
        if (FaceMapping::installed(family)) {
            return family;
        }
    }
    return "sans-serif"; // fontconfig's own choice
}

} // namespace

bool FaceMapping::installed(const std::string& family) {
    static std::map<std::string, bool> known;
    std::string key = lowerAscii(family);
    auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    bool present = false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(toolFontConfig(), pattern, fields);
    if (fonts != nullptr) {
        present = fonts->nfont > 0;
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    known[key] = present;
    return present;
}

std::string FaceMapping::familyFor(const std::u16string& face) {
    std::string name = faceUtf8(face);
    std::string key = lowerAscii(name);
    for (const FaceAlias& alias : aliases) {
        if (key == alias.face) {
            return installed(alias.family) ? alias.family : sansDefault();
        }
    }
    if (!name.empty() && installed(name)) {
        return name;
    }
    return sansDefault();
}

// Maps the handheld's face names to the families installed here, through a fixed table
// of metric-compatible faces and fontconfig for what is actually installed. It does not
// size or load fonts; FontFace does that.
#pragma once

#include <string>

class FaceMapping {
  public:
    // The installed family to use for a face name (UTF-16, as in LOGFONTW). Arial and its
    // kin become Liberation Sans, Times New Roman Liberation Serif, Courier New
    // Liberation Mono; an installed family is used as it is; anything else is sans.
    static std::string familyFor(const std::u16string& face);
    // Whether fontconfig has a family by exactly this name (case ignored).
    static bool installed(const std::string& family);
};

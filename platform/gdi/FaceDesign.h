// The proportions of an installed face as its designer drew them: cell, ascent, line gap,
// average and widest character width per em, read from the font file that fontconfig
// picks for a family, weight and slant. Nothing is loaded at any pixel size, so sizing a
// font costs no probe; FontFace turns these proportions into pixels.
#pragma once

#include <string>

struct FaceDesign {
    double ascent = 0.8;        // per em, above the baseline
    double descent = 0.2;       // per em, below it
    double lineGap = 0.0;       // per em, between cells
    double averageWidth = 0.5;  // per em, of the language's sample text
    double widestAdvance = 1.0; // per em, of the printable ASCII characters, each alone

    // Cached per family, weight and slant; a face that cannot be read gives the defaults.
    static const FaceDesign& of(const std::string& family, int weight, bool italic);
};

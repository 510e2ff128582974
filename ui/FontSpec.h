// The font description every visual element carries: face, size, style bits and
// character set, and the making of a GDI font from it. The caller owns the font made.
#pragma once

#include "platform/core/WinTypes.h"
#include "runtime/WString.h"

#include <cstdint>

// Style bits.
constexpr std::uint8_t fontBold = 1;
constexpr std::uint8_t fontItalic = 2;
constexpr std::uint8_t fontUnderline = 4;
constexpr std::uint8_t fontStrikeOut = 8;

struct FontSpec {
    FontSpec();
    FontSpec(const WString& face, std::uint8_t size, std::uint8_t style, std::uint8_t charset);

    // Cell height size + 6, width size / 2 + 1; the charset goes into lfCharSet, where 1
    // is the default character set. A face past 31 characters is cut to 31.
    HFONT createFont() const;

    WString face;
    std::uint8_t size;
    std::uint8_t style;
    std::uint8_t charset;
};

// Builds the LOGFONTW of a font description and asks GDI for the font.
#include "ui/FontSpec.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"

FontSpec::FontSpec() : size(0), style(0), charset(0) {}

FontSpec::FontSpec(const WString& faceName, std::uint8_t fontSize, std::uint8_t fontStyle,
                   std::uint8_t fontCharset)
    : face(faceName), size(fontSize), style(fontStyle), charset(fontCharset) {}

HFONT FontSpec::createFont() const {
    LOGFONTW spec{};
    spec.lfHeight = size + 6;
    spec.lfWidth = size / 2 + 1;
    if (style & FontBold)
        spec.lfWeight = FW_BOLD;
    if (style & FontItalic)
        spec.lfItalic = 1;
    if (style & FontUnderline)
        spec.lfUnderline = 1;
    if (style & FontStrikeOut)
        spec.lfStrikeOut = 1;
    spec.lfCharSet = charset;
    // The face field holds 31 characters and the terminator; a longer face is cut.
    constexpr std::size_t capacity = sizeof(spec.lfFaceName) / sizeof(spec.lfFaceName[0]);
    wcsncpy(spec.lfFaceName, face.chars(), capacity - 1);
    spec.lfFaceName[capacity - 1] = 0;
    return CreateFontIndirectW(&spec);
}

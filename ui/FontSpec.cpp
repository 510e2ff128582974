// Builds the LOGFONTW of a font description and asks GDI for the font.
#include "ui/FontSpec.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"

FontSpec::FontSpec() : size(0), style(0), charset(0) {}

FontSpec::FontSpec(const WString& faceName, std::uint8_t fontSize, std::uint8_t fontStyle,
                   std::uint8_t fontCharset)
    : face(faceName), size(fontSize), style(fontStyle), charset(fontCharset) {}

HFONT FontSpec::createFont() const {
    LOGFONTW logFont{};
    logFont.lfHeight = size + 6;
    logFont.lfWidth = size / 2 + 1;
    if (style & fontBold) {
        logFont.lfWeight = FW_BOLD;
    }
    if (style & fontItalic) {
        logFont.lfItalic = 1;
    }
    if (style & fontUnderline) {
        logFont.lfUnderline = 1;
    }
    if (style & fontStrikeOut) {
        logFont.lfStrikeOut = 1;
    }
    logFont.lfCharSet = charset;
    // The face field holds 31 characters and the terminator; a longer face is cut.
    constexpr std::size_t capacity = sizeof(logFont.lfFaceName) / sizeof(logFont.lfFaceName[0]);
    wcsncpy(logFont.lfFaceName, face.chars(), capacity - 1);
    logFont.lfFaceName[capacity - 1] = 0;
    return CreateFontIndirectW(&logFont);
}

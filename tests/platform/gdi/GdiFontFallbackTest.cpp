// Text outside the tool's faces still draws: a character that Liberation Sans lacks is
// drawn from a face that has it, as the same glyph that face draws itself, and not as
// the box of a character no face has. The drawing layer reads its own font
// configuration, so this is what its fallbacks give.
#include "GdiTestTarget.h"

#include "platform/gdi/FontConfiguration.h"
#include "platform/gdi/FontFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Drawn {
    SIZE extent;
    RECT ink;
    std::string family;
};

// Text of a face at an em of 20 pixels (a negative height asks for the em itself).
Drawn drawnIn(const char16_t* face, const std::u16string& text) {
    LOGFONTW spec{};
    spec.lfHeight = -20;
    std::copy_n(face, std::char_traits<char16_t>::length(face), spec.lfFaceName);
    HFONT font = CreateFontIndirectW(&spec);
    GdiTestTarget target(200, 40);
    Drawn drawn{};
    {
        ScopedDc dc(&target);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &drawn.extent);
        TextOutW(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }
    drawn.ink = target.inkBox(RGB(255, 255, 255));
    drawn.family = FontFace::shared(spec)->family();
    DeleteObject(font);
    return drawn;
}

TEST(GdiFontFallback, MissingGlyphsFromAnotherFace) {
    ASSERT_NE(toolFontConfig(), nullptr);
    // Armenian and a star: DejaVu Sans has them, Liberation Sans has not. MS Sans Serif
    // draws with Liberation Sans, Tahoma with DejaVu Sans.
    for (const std::u16string text : {u"\u0532\u0561\u0580\u0587", u"\u2605"}) {
        Drawn fallen = drawnIn(u"MS Sans Serif", text);
        Drawn own = drawnIn(u"Tahoma", text);
        ASSERT_EQ(fallen.family, "Liberation Sans");
        ASSERT_EQ(own.family, "DejaVu Sans");
        EXPECT_EQ(fallen.extent.cx, own.extent.cx);
        EXPECT_EQ(fallen.ink.right - fallen.ink.left, own.ink.right - own.ink.left);
        EXPECT_EQ(fallen.ink.bottom - fallen.ink.top, own.ink.bottom - own.ink.top);
        // A character of the private use area, which no face has, draws as something else.
        Drawn unknown = drawnIn(u"MS Sans Serif", std::u16string(text.size(), u'\uE000'));
        EXPECT_NE(unknown.extent.cx, fallen.extent.cx);
    }
    // Cyrillic is Liberation Sans's own.
    Drawn cyrillic = drawnIn(u"MS Sans Serif", u"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_GT(cyrillic.ink.right - cyrillic.ink.left, 40);
}

} // namespace

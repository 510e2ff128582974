// Measuring and drawing one line, and reading a call's text argument.
#include "platform/gdi/TextLine.h"

#include <algorithm>

namespace {

constexpr std::size_t maxCallText = 1 << 20;

} // namespace

std::u16string_view callTextView(LPCWSTR text, int count) {
    if (text == nullptr || count == 0) {
        return {};
    }
    if (count > 0) {
        return std::u16string_view(text, std::min<std::size_t>(count, maxCallText));
    }
    std::size_t length = 0;
    while (length < maxCallText && text[length] != 0) {
        ++length;
    }
    return std::u16string_view(text, length);
}

std::u16string callText(LPCWSTR text, int count) {
    return std::u16string(callTextView(text, count));
}

TextLine::TextLine(const FontFace& font, std::u16string text, int underlineAt)
    : face(&font), chars(std::move(text)), run(chars.data(), chars.size()), underline(underlineAt),
      pixels(font.lineWidth(chars)) {}

void TextLine::draw(DrawingSession& session, int left, int top, COLORREF colour) const {
    if (!session.active() || chars.empty()) {
        return;
    }
    face->draw(session.cr(), left, top, run, underline, colour);
    // Italic and bold glyphs may reach past the advance; the slack covers them.
    int slack = height() / 3 + 1;
    session.touched({left - slack, top, left + pixels + slack, top + height()});
}

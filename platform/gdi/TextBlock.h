// The lines that DrawTextW shows for a text and a format: prefix marks taken out (and
// the marked unit noted), paragraphs split at line feeds, words wrapped to a width and
// the end of a line that does not fit cut with an ellipsis. It measures but never draws.
#pragma once

#include "platform/gdi/FontFace.h"

#include <string>
#include <vector>

struct BlockLine {
    std::u16string text;
    int underlineAt = -1; // the unit a prefix mark underlines, or -1
    int width = 0;
};

class TextBlock {
  public:
    TextBlock(const FontFace& font, const std::u16string& text, UINT format, int maxWidth);

    const std::vector<BlockLine>& lines() const { return rows; }
    int width() const;
    int height() const { return static_cast<int>(rows.size()) * lineHeight; }
    int rowHeight() const { return lineHeight; }

    // "&x" marks x, "&&" is one "&", a lone trailing "&" disappears.
    static std::u16string stripPrefix(const std::u16string& text, int& underlineAt);

  private:
    void addParagraph(std::u16string text, int underlineAt);
    void addLine(std::u16string text, int underlineAt);
    void wrap(const std::u16string& text, int underlineAt);
    std::u16string ellipsized(const std::u16string& text) const;
    int measure(const std::u16string& text) const;

    const FontFace& face;
    UINT format;
    int maxWidth;
    int lineHeight;
    std::vector<BlockLine> rows;
};

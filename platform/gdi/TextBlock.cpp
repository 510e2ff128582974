// Line breaking for DrawTextW. Words are never split: a word wider than the box keeps a
// line of its own and is clipped, as the handheld does without DT_EDITCONTROL.
#include "platform/gdi/TextBlock.h"

#include "platform/gdi/Utf8Run.h"

#include <algorithm>

namespace {

constexpr int tabColumns = 8;

std::u16string expandTabs(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        // The body runs before the test, so a tab gives at least one space: after "ab" it adds
        // six, and at column 8 it adds a full eight. Columns count UTF-16 units, not widths.
        do {
            out += u' ';
        } while (out.size() % tabColumns != 0);
    }
    return out;
}

} // namespace

// The index refers to the returned text, and the last mark wins: "&File &Open" gives "File Open"
// with underlineAt 5.
std::u16string TextBlock::stripPrefix(const std::u16string& text, int& underlineAt) {
    std::u16string out;
    underlineAt = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            break;
        }
        if (text[i] != u'&') {
            underlineAt = static_cast<int>(out.size());
        }
        out += text[i];
    }
    return out;
}

TextBlock::TextBlock(const FontFace& font, const std::u16string& text, UINT textFormat, int width)
    : face(font), format(textFormat), maxWidth(std::max(width, 0)), lineHeight(font.cellHeight()) {
    if (format & DT_SINGLELINE) {
        // One line: line breaks are shown as the face shows them, never obeyed.
        addParagraph(text, -1);
        return;
    }
    std::size_t start = 0;
    // The test includes the end of the text, so an empty text still gives one line, and "a\n"
    // gives "a" followed by an empty line.
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        std::u16string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == u'\r') {
            paragraph.pop_back();
        }
        addParagraph(paragraph, -1);
        start = end + 1;
    }
}

void TextBlock::addParagraph(std::u16string text, int underlineAt) {
    if (!(format & DT_NOPREFIX)) {
        text = stripPrefix(text, underlineAt);
    }
    if (format & DT_EXPANDTABS) {
        text = expandTabs(text);
    }
    // DT_SINGLELINE wins over DT_WORDBREAK when both are set.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        wrap(text, underlineAt);
    } else {
        addLine(text, underlineAt);
    }
}

void TextBlock::addLine(std::u16string text, int underlineAt) {
    if (format & DT_END_ELLIPSIS) {
        std::u16string cut = ellipsized(text);
        // The last three units are the dots. In "ab..." a mark at 2 or later has lost its letter
        // and is dropped rather than drawn under a dot.
        if (cut != text && underlineAt >= static_cast<int>(cut.size()) - 3) {
            underlineAt = -1;
        }
        text = cut;
    }
    // Measured after the cut, so the row's width is that of the text shown, and before the text is
    // moved into the row.
    int width = measure(text);
    rows.push_back({std::move(text), underlineAt, width});
}

// Greedy filling: each line takes as many whole words as fit.
void TextBlock::wrap(const std::u16string& text, int underlineAt) {
    Utf8Run run(text.data(), text.size());
    std::vector<int> prefix;
    face.prefixWidths(run, prefix);
    // Each prefix entry is the width up to and including its unit, so a range is a difference:
    // with {5, 11, 18}, span(1, 3) is 18 - 5 = 13.
    auto span = [&](std::size_t from, std::size_t to) {
        return to == 0 ? 0 : prefix[to - 1] - (from == 0 ? 0 : prefix[from - 1]);
    };
    std::size_t start = 0;
    // Runs at least once, so an empty paragraph still takes up a line.
    do {
        std::size_t end = start, lastFit = start;
        while (end < text.size()) {
            std::size_t wordEnd = end;
            // A word is taken together with the spaces before it, so the gap counts towards the
            // width when the word joins the line.
            while (wordEnd < text.size() && text[wordEnd] == u' ') {
                ++wordEnd;
            }
            while (wordEnd < text.size() && text[wordEnd] != u' ') {
                ++wordEnd;
            }
            // The first word is accepted whatever its width. Without the lastFit test, a word
            // wider than the box would leave start where it is and the loop would never end.
            if (span(start, wordEnd) > maxWidth && lastFit > start) {
                break;
            }
            lastFit = end = wordEnd;
        }
        // The mark is counted again from the start of this line; a line that does not contain it
        // gets -1.
        int mark = underlineAt >= static_cast<int>(start) && underlineAt < static_cast<int>(lastFit)
                       ? underlineAt - static_cast<int>(start)
                       : -1;
        std::u16string piece = text.substr(start, lastFit - start);
        while (!piece.empty() && piece.back() == u' ') {
            piece.pop_back();
        }
        addLine(piece, mark);
        start = lastFit;
        // The spaces at a break belong to neither line. At 10 per unit and a width of 50, "aa bb
        // cc" gives "aa bb", skips the space and goes on with "cc".
        while (start < text.size() && text[start] == u' ') {
            ++start;
        }
    } while (start < text.size());
}

std::u16string TextBlock::ellipsized(const std::u16string& text) const {
    if (measure(text) <= maxWidth) {
        return text;
    }
    const std::u16string dots = u"...";
    // Negative when the box is narrower than the dots; nothing is then kept and the dots stand
    // alone.
    int room = maxWidth - measure(dots);
    Utf8Run run(text.data(), text.size());
    std::vector<int> prefix;
    face.prefixWidths(run, prefix);
    std::size_t kept = 0;
    // With room for 20 and prefix widths {6, 13, 21}, two units are kept.
    while (kept < prefix.size() && prefix[kept] <= room) {
        ++kept;
    }
    if (kept > 0 && text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF) {
        --kept; // never half a surrogate pair
    }
    return text.substr(0, kept) + dots;
}

int TextBlock::measure(const std::u16string& text) const {
    Utf8Run run(text.data(), text.size());
    return face.width(run);
}

int TextBlock::width() const {
    int widest = 0;
    for (const BlockLine& row : rows) {
        widest = std::max(widest, row.width);
    }
    return widest;
}

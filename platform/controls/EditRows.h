// The display rows of an edit control: its CR LF lines one to a row, or, when it wraps
// words, each line broken into as many rows as its width needs. Scrolling, painting,
// the caret and hit tests work on rows; the line messages stay on the CR LF lines. A
// change of the text rewraps only the lines it touched.
#pragma once

#include "platform/controls/EditRowIndex.h"
#include "platform/controls/EditText.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EditRows {
  public:
    // How the control's font measures a text: its whole width, and the width of each
    // of its prefixes (widths[i] covers text[0..i]).
    struct Measure {
        std::function<int(const std::u16string&)> width;
        std::function<std::vector<int>(const std::u16string&)> prefixWidths;
    };

    // Brings the rows up to date with the text after `change`. `width` is the text area's
    // width and `font` tells one measure from another; both only count when wrapping.
    void update(const EditText& text, const EditText::LineChange& change, bool wrap, int width,
                const void* font, const Measure& measure);

    bool wraps() const { return wrapping; }
    std::size_t count() const;
    std::size_t start(std::size_t row) const;
    // Where the row's characters end: before its line's CR LF, or at the next row's start.
    std::size_t end(std::size_t row) const;
    // The row a position is shown on; a position where a line wraps starts the next row.
    std::size_t rowOf(std::size_t position) const;
    // Whether the row is the last of a line that a CR LF ends.
    bool endsWithLineBreak(std::size_t row) const;

  private:
    std::vector<std::size_t> rowCountsOf(std::size_t firstLine, std::size_t lines) const;
    // Where a line's rows start, as offsets in the line.
    std::vector<std::size_t> wrapLine(const std::u16string& chars) const;
    // The starts of a line's rows, as positions in the text; the last line asked for is
    // kept, since painting and hit tests ask for the rows of one line in turn.
    const std::vector<std::size_t>& rowStarts(std::size_t line) const;

    const EditText* text = nullptr;
    Measure measure;
    bool wrapping = false;
    int wrapWidth = 0;
    const void* wrapFont = nullptr;
    EditRowIndex index;
    mutable std::size_t cachedLine = static_cast<std::size_t>(-1);
    mutable std::vector<std::size_t> cachedStarts;
    // The breaks of the one line an update wrapped again, as offsets in the line.
    mutable std::optional<std::vector<std::size_t>> lastWrapped;
};

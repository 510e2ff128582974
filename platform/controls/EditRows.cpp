// Without wrapping a row is a line and nothing is stored. With it, the row count of
// every line is kept in an EditRowIndex; the breaks themselves are found again when a
// line is shown, which costs one measurement of that line.
#include "platform/controls/EditRows.h"

#include "platform/controls/EditWrap.h"

#include <algorithm>

namespace {

constexpr std::size_t noLine = static_cast<std::size_t>(-1);

} // namespace

void EditRows::update(const EditText& content, const EditText::LineChange& change, bool wrap,
                      int width, const void* font, const Measure& measurer) {
    text = &content;
    measure = measurer;
    bool rebuild = wrap && (!wrapping || width != wrapWidth || font != wrapFont);
    if (!wrap) {
        if (wrapping) {
            index.clear();
        }
        wrapping = false;
        cachedLine = noLine;
        return;
    }
    wrapping = true;
    wrapWidth = width;
    wrapFont = font;
    std::size_t lines = content.lineCount();
    if (!rebuild && change.any) {
        std::size_t kept = change.head + change.tail;
        if (kept > index.lineCount() || kept > lines) {
            rebuild = true;
        } else {
            std::size_t added = lines - kept;
            index.replace(change.head, index.lineCount() - kept, rowCountsOf(change.head, added));
        }
    }
    if (rebuild) {
        index.clear();
        index.replace(0, 0, rowCountsOf(0, lines));
    }
    if (rebuild || change.any) {
        cachedLine = noLine;
    }
    // An edit within one line is followed by painting and placing the caret on it:
    // its breaks, just found, are kept for them.
    if (!rebuild && change.any && lines - change.head - change.tail == 1 && lastWrapped) {
        cachedStarts = std::move(*lastWrapped);
        std::size_t from = content.lineStart(change.head);
        for (std::size_t& start : cachedStarts) {
            start += from;
        }
        cachedLine = change.head;
    }
    lastWrapped.reset();
}

std::vector<std::size_t> EditRows::rowCountsOf(std::size_t firstLine, std::size_t lines) const {
    std::vector<std::size_t> counts;
    counts.reserve(lines);
    for (std::size_t line = firstLine; line < firstLine + lines; ++line) {
        std::u16string chars = text->slice(text->lineStart(line), text->lineEnd(line));
        std::vector<std::size_t> starts = wrapLine(chars);
        counts.push_back(starts.size());
        if (lines == 1) {
            lastWrapped = std::move(starts);
        }
    }
    return counts;
}

std::vector<std::size_t> EditRows::wrapLine(const std::u16string& chars) const {
    // Most lines fit; one width is cheaper than the widths of every prefix. A line of
    // many more characters than the row has pixels hardly fits: it is measured once.
    if (chars.empty() || (chars.size() <= 4 * static_cast<std::size_t>(std::max(wrapWidth, 0)) &&
                          measure.width(chars) <= wrapWidth)) {
        return {0};
    }
    return wrapRows(chars, measure.prefixWidths(chars), wrapWidth);
}

const std::vector<std::size_t>& EditRows::rowStarts(std::size_t line) const {
    if (line == cachedLine) {
        return cachedStarts;
    }
    std::size_t from = text->lineStart(line);
    std::u16string chars = text->slice(from, text->lineEnd(line));
    cachedStarts = wrapLine(chars);
    for (std::size_t& start : cachedStarts) {
        start += from;
    }
    cachedLine = line;
    return cachedStarts;
}

std::size_t EditRows::count() const {
    if (!text) {
        return 1;
    }
    return wrapping ? index.rowCount() : text->lineCount();
}

std::size_t EditRows::start(std::size_t row) const {
    if (!wrapping) {
        return text->lineStart(row);
    }
    std::size_t line = index.lineOfRow(row);
    const std::vector<std::size_t>& starts = rowStarts(line);
    std::size_t k = std::min(row - index.firstRow(line), starts.size() - 1);
    return starts[k];
}

std::size_t EditRows::end(std::size_t row) const {
    if (!wrapping) {
        return text->lineEnd(row);
    }
    std::size_t line = index.lineOfRow(row);
    const std::vector<std::size_t>& starts = rowStarts(line);
    std::size_t k = row - index.firstRow(line);
    return k + 1 < starts.size() ? starts[k + 1] : text->lineEnd(line);
}

std::size_t EditRows::rowOf(std::size_t position) const {
    std::size_t line = text->lineOf(position);
    if (!wrapping) {
        return line;
    }
    const std::vector<std::size_t>& starts = rowStarts(line);
    auto it = std::upper_bound(starts.begin(), starts.end(), position);
    std::size_t k = static_cast<std::size_t>(it - starts.begin()) - 1;
    return index.firstRow(line) + std::min(k, index.rowsOf(line) - 1);
}

bool EditRows::endsWithLineBreak(std::size_t row) const {
    std::size_t line = wrapping ? index.lineOfRow(row) : row;
    return line + 1 < text->lineCount() && end(row) == text->lineEnd(line);
}

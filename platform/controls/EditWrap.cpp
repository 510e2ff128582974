// Each row scans forward to its edge and, when it breaks, back to a space, so a line
// costs time in proportion to its length whatever its width.
#include "platform/controls/EditWrap.h"

namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool splitsPair(const std::u16string& chars, std::size_t at) {
    return at > 0 && at < chars.size() && chars[at - 1] >= 0xD800 && chars[at - 1] < 0xDC00 &&
           chars[at] >= 0xDC00 && chars[at] < 0xE000;
}

// Where the row starting at `start` ends when the character at `edge` does not fit:
// after the spaces that end its last whole word, else at the edge.
std::size_t rowEnd(const std::u16string& chars, std::size_t start, std::size_t edge) {
    std::size_t n = chars.size();
    if (isSpace(chars[edge])) { // the row ends with a whole word; its spaces hang
        while (edge < n && isSpace(chars[edge])) {
            ++edge;
        }
        return edge;
    }
    std::size_t k = edge;
    while (k > start && !isSpace(chars[k - 1])) {
        --k;
    }
    // Only a space after some word is a break: leading spaces stay with the word.
    for (std::size_t i = start; i + 1 < k; ++i) {
        if (!isSpace(chars[i])) {
            return k;
        }
    }
    std::size_t end = edge > start ? edge : start + 1;
    if (splitsPair(chars, end)) {
        end = end - 1 > start ? end - 1 : end + 1;
    }
    return end;
}

} // namespace

std::vector<std::size_t> wrapRows(const std::u16string& chars, const std::vector<int>& prefixWidths,
                                  int width) {
    std::vector<std::size_t> rows{0};
    std::size_t n = chars.size();
    if (prefixWidths.size() != n) {
        return rows;
    }
    std::size_t start = 0;
    while (start < n) {
        int base = start == 0 ? 0 : prefixWidths[start - 1];
        std::size_t edge = start;
        while (edge < n && prefixWidths[edge] - base <= width) {
            ++edge;
        }
        if (edge == n) {
            break;
        }
        start = rowEnd(chars, start, edge);
        if (start >= n) {
            break;
        }
        rows.push_back(start);
    }
    return rows;
}

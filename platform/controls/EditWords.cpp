// Every character falls in one of three kinds, and each operation walks runs of a kind.
#include "platform/controls/EditWords.h"

#include <algorithm>

namespace {

// Sorts characters into blanks, line ends and the rest, then finds caret stops and double-click
// ranges by stepping while the kind holds. The three public functions clamp the given position
// first and keep no state between calls.
enum class Kind { Word, Space, LineEnd };

Kind kindAt(const EditText& text, bool multiline, std::size_t i) {
    char16_t c = text.at(i);
    if (c == u' ' || c == u'\t') {
        return Kind::Space;
    }
    // In a single-line edit CR and LF count as word characters, so the flag changes where words
    // end.
    if (multiline && (c == u'\r' || c == u'\n')) {
        return Kind::LineEnd;
    }
    return Kind::Word;
}

} // namespace

std::size_t wordRight(const EditText& text, bool multiline, std::size_t from) {
    std::size_t n = text.size();
    std::size_t p = std::min(from, n);
    if (p == n) {
        return n;
    }
    Kind first = kindAt(text, multiline, p);
    if (first == Kind::LineEnd) {
        // A CR LF pair is crossed in one step, so the caret never stops inside it: in "a\r\nb", 1
        // leads to 3.
        bool pair = p + 1 < n && text.at(p) == u'\r' && text.at(p + 1) == u'\n';
        p += pair ? 2 : 1;
    } else if (first == Kind::Word) {
        while (p < n && kindAt(text, multiline, p) == Kind::Word) {
            ++p;
        }
    }
    // Starting on a blank, only this loop moves; after a line end it also passes the next line's
    // indentation.
    while (p < n && kindAt(text, multiline, p) == Kind::Space) {
        ++p;
    }
    return p;
}

std::size_t wordLeft(const EditText& text, bool multiline, std::size_t from) {
    std::size_t p = std::min(from, text.size());
    // Looks at p - 1, the character left of the caret: "ab  " from 4 stops here at 2, then reaches
    // 0.
    while (p > 0 && kindAt(text, multiline, p - 1) != Kind::Word) {
        --p;
    }
    while (p > 0 && kindAt(text, multiline, p - 1) == Kind::Word) {
        --p;
    }
    return p;
}

std::pair<std::size_t, std::size_t> wordAt(const EditText& text, bool multiline, std::size_t at) {
    std::size_t n = text.size();
    std::size_t p = std::min(at, n);
    std::size_t i;
    if (p < n && kindAt(text, multiline, p) != Kind::LineEnd) {
        i = p;
    } else if (p > 0 && kindAt(text, multiline, p - 1) != Kind::LineEnd) {
        i = p - 1;
    } else {
        return {p, p};
    }
    Kind kind = kindAt(text, multiline, i);
    std::size_t start = i, end = i + 1;
    while (start > 0 && kindAt(text, multiline, start - 1) == kind) {
        --start;
    }
    while (end < n && kindAt(text, multiline, end) == kind) {
        ++end;
    }
    return {start, end};
}

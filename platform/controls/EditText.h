// The text of an edit control with its CR LF lines: the characters in a GapText and the
// line starts in a LineIndex, changed together by one replace operation, and which
// lines changed since they were last asked for. A text that breaks no lines (a
// single-line edit's) is one line whatever it holds. Positions are character indices;
// callers clamp them before they get here.
#pragma once

#include "platform/controls/GapText.h"
#include "platform/controls/LineIndex.h"

#include <cstddef>
#include <string>

class EditText {
  public:
    // The lines changed since the last takeLineChange: all but the first `head` and the
    // last `tail` lines (counted in the text as it is now and as it was then).
    struct LineChange {
        bool any = false;
        std::size_t head = 0;
        std::size_t tail = 0;
    };

    explicit EditText(bool breaksLines = true) : breaksLines(breaksLines) {}

    std::size_t size() const { return chars.size(); }
    char16_t at(std::size_t index) const { return chars.at(index); }
    std::size_t lineCount() const { return lines.count(); }
    std::size_t lineStart(std::size_t line) const { return lines.start(line, size()); }
    // The characters of a line, without its CR LF.
    std::size_t lineLength(std::size_t line) const;
    std::size_t lineEnd(std::size_t line) const { return lineStart(line) + lineLength(line); }
    std::size_t lineOf(std::size_t index) const { return lines.lineOf(index, size()); }

    void replace(std::size_t from, std::size_t to, const char16_t* text, std::size_t count);
    void copy(std::size_t from, std::size_t count, char16_t* out) const {
        chars.copy(from, count, out);
    }
    std::u16string slice(std::size_t from, std::size_t to) const;

    LineChange takeLineChange();
    bool changedSinceTaken() const { return pending.any; }

  private:
    void noteChange(std::size_t from, std::size_t to);

    GapText chars;
    LineIndex lines;
    bool breaksLines;
    LineChange pending;
};

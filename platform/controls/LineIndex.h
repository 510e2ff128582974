// The start of every CR LF line of an edit control's text, so that the line messages
// answer in constant or logarithmic time on a text of any length. Starts before the
// last edit are kept from the beginning of the text, those after it from its end, so an
// edit leaves all the others untouched. Reads characters only through GapText.
#pragma once

#include "platform/controls/GapText.h"

#include <cstddef>
#include <vector>

class LineIndex {
  public:
    LineIndex() : before{0} {}

    std::size_t count() const { return before.size() + after.size(); }
    // The character index where line `line` starts; line < count().
    std::size_t start(std::size_t line, std::size_t textLength) const;
    // The line that holds character `index` (index <= textLength).
    std::size_t lineOf(std::size_t index, std::size_t textLength) const;
    // Call before text.replace(from, to, ...): forgets the line ends the replacement
    // touches.
    void beforeReplace(std::size_t from, std::size_t to, std::size_t textLength);
    // Call after it, with the text already changed: learns the line ends in the new
    // characters [from, from + count) and at their two edges.
    void afterReplace(const GapText& text, std::size_t from, std::size_t count);

  private:
    void moveSplit(std::size_t position, std::size_t textLength);

    std::vector<std::size_t> before; // absolute starts, ascending; always holds line 0
    std::vector<std::size_t> after;  // distances from the text's end; back() is the nearest
};

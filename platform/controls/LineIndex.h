// The start of every CR LF line of an edit control's text, so that the line messages
// answer in constant or logarithmic time on a text of any length. The starts are kept
// split around the last edit (EditSplitStarts), so an edit leaves all the others
// untouched. Reads the text's characters through GapText, and the new ones from the
// replacement itself.
#pragma once

#include "platform/controls/EditSplitStarts.h"
#include "platform/controls/GapText.h"

#include <cstddef>

class LineIndex {
  public:
    LineIndex() { starts.addAtSplit(0); } // line 0 always starts the text

    std::size_t count() const { return starts.size(); }
    // The character index where line `line` starts; line < count().
    std::size_t start(std::size_t line, std::size_t textLength) const {
        return starts.at(line, textLength);
    }
    // The line that holds character `index` (index <= textLength).
    std::size_t lineOf(std::size_t index, std::size_t textLength) const {
        return starts.lastAtOrBefore(index, textLength);
    }
    // Call before text.replace(from, to, ...): forgets the line ends the replacement
    // touches.
    void beforeReplace(std::size_t from, std::size_t to, std::size_t textLength);
    // Call after it, with the text already changed: learns the line ends in the new
    // characters [from, from + count), which are inserted[0 .. count), and at their two
    // edges.
    void afterReplace(const GapText& text, std::size_t from, const char16_t* inserted,
                      std::size_t count);

  private:
    EditSplitStarts starts;
};

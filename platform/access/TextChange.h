// The change between two states of an edit's text as assistive technology hears it: one
// removed span and one inserted span at the same place. A change that only adds or only
// takes away is placed at the start of its line when it can be, so that a line added to
// the log in front of a line that starts the same way is heard as that whole line.
#pragma once

#include <cstddef>
#include <string>

namespace assistive {

struct TextChange {
    std::size_t at = 0;
    std::size_t removed = 0;  // characters of the old text from at
    std::size_t inserted = 0; // characters of the new text from at
};

TextChange changeBetween(const std::u32string& before, const std::u32string& now);

} // namespace assistive
